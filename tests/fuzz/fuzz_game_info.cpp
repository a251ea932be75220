// The game-info reply and endpoint: the first byte picks what the rest is. 'U': the endpoint setting,
// which must give no URL or one the HTTP client accepts; otherwise a reply with a status taken from the
// first byte, after which the rule stays within its ranges.
#include "FuzzSupport.h"
#include "app/GameInfo.h"
#include "engine/Http.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] == 'U') {
        engine::services().settings->setString(GameInfo::ENDPOINT_KEY, rest);
        const std::string url = GameInfo::requestUrl();
        if (!url.empty() && !engine::checkUrl(url).empty()) fuzz::broken("a refused URL was handed out", url);
        return 0;
    }
    GameInfo::reset();
    static_cast<engine::RecordingNativeHost&>(*engine::services().native).calls.clear();
    engine::services().platform =
        data[0] & 1 ? engine::TargetPlatform::IPhone : engine::TargetPlatform::Android;
    engine::HttpReply reply;
    reply.status = data[0] & 2 ? 200 : 100 + data[0];
    reply.body = rest;
    GameInfo::handleHttpReply(reply);
    const GameInfo::AdRule& r = GameInfo::rule();
    if (reply.status != 200 && (r.percent || r.delayMs || r.platform))
        fuzz::broken("a non-200 reply set the rule");
    if (r.percent && !(*r.percent >= 0 && *r.percent <= 100)) fuzz::broken("percent out of range");
    if (r.delayMs && !(*r.delayMs >= 0 && *r.delayMs <= 60000)) fuzz::broken("delay out of range");
    return 0;
}
