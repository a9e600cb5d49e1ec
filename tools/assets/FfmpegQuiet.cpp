/*
 * Turns off FFmpeg's process-wide logging once, however many threads call it.
 */
#include "tools/assets/FfmpegQuiet.h"

extern "C" {
#include <libavutil/log.h>
}

#include <mutex>

namespace tools {

void quietFfmpeg() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

} // namespace tools
