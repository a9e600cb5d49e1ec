/*
 * Keeps the browser's copy of the settings in step by comparing the file's stamp, inode and size,
 * with the one last handled, and saving when they differ.
 */
#include "hosts/web/WebStorage.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

extern "C" {
// web_library.js
int chores_web_storage_load(const char* path);
char* chores_web_storage_save(const char* path);
}

namespace chores::web {

WebStorage::WebStorage(std::string path) : path_(std::move(path)) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    refused_ = !chores_web_storage_load(path_.c_str());
    // Taken after the load, so the text just put in place is not saved straight back.
    stored_ = stamp();
}

WebStorage::Stamp WebStorage::stamp() const {
    struct stat st {};
    // A missing file has size -1, an empty one 0.
    if (::stat(path_.c_str(), &st) != 0) return {};
    return {st.st_ino, st.st_size};
}

void WebStorage::sync() {
    if (refused_ && !said_) {
        eng::log("settings: the browser refuses to keep them; they last until the page is closed");
        said_ = true;
    }
    const Stamp now = stamp();
    if (now == stored_) return;
    // Set before saving: a failed save waits for the next change instead of repeating every frame.
    stored_ = now;
    if (now.size < 0) return; // no file to keep
    if (char* why = chores_web_storage_save(path_.c_str())) {
        if (!said_)
            eng::log("settings: the browser did not keep them (%s); they last until the page is closed", why);
        said_ = true;
        std::free(why);
    }
}

} // namespace chores::web
