#pragma once
// The host class the shipped phone host provides, and the two static methods
// of it that the game calls.

namespace chores {

inline constexpr const char* kHostClass = "com/fendaro/kids/toddlers/supermarket/shopping/cartwillowclient";

// Full-screen advertisement between screens.
inline constexpr const char* kDisplayInterstitial = "displayInterstitial";
inline constexpr const char* kDisplayInterstitialSignature = "()V";

// The home screen's back key; the returned object is ignored.
inline constexpr const char* kGetInstance = "getInstance";
inline constexpr const char* kGetInstanceSignature =
    "()Lcom/fendaro/kids/toddlers/supermarket/shopping/cartwillowclient;";

} // namespace chores
