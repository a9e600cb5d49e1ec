#pragma once
// The facade every screen calls the host through. Only the advertisement
// reaches the host; the promotion calls are kept so the screens read as they
// were designed, and do nothing.

namespace chores {

class demoClass {
  public:
    demoClass() = delete;

    // Asks the application object for a full-screen advertisement.
    static void ShowFullScreenAd();
    static void VekPromotion_ShowMoreButton() {}
    static void VekPromotion_HideMoreButton() {}
    static void VekPromotion_ShowHomeScreenPopup(bool show) { (void)show; }
};

} // namespace chores
