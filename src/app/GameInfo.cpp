/*
 * Fetches the advert rule once per run, holds it in state private to this module and turns it into
 * calls on the native host. requestOnce posts to the address requestUrl builds; the answer goes
 * through handleHttpReply to handleReply, which fills gRule and passes the channel to the iOS
 * host. ShowAd later reads the same rule, waits out its delay on a node of the running scene and
 * leaves the roll to showByRule. Until replies have set both percent and delay, ShowAd does
 * nothing.
 */
#include "app/GameInfo.h"

#include "app/MyApp.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/JsonRead.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace GameInfo {
namespace {

AdRule gRule;
bool gIsGameInit = false;
std::chrono::milliseconds gTimeout = REQUEST_TIMEOUT;

const char* osName() {
    return engine::services().platform == engine::TargetPlatform::Android ? "android" : "ios";
}

// A reply field counts only as a finite number; it is clamped to its range.
std::optional<double> number(const nlohmann::json& obj, const char* key, double lo, double hi) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number()) return std::nullopt;
    double v = it->get<double>();
    // Must come before the clamp: a NaN compares false with both bounds and would pass through it
    // unchanged.
    if (!std::isfinite(v)) return std::nullopt;
    return std::clamp(v, lo, hi);
}

} // namespace

const AdRule& rule() {
    return gRule;
}
bool isGameInit() {
    return gIsGameInit;
}

void reset() {
    gRule = {};
    gIsGameInit = false;
    gTimeout = REQUEST_TIMEOUT;
}

void setRequestTimeout(std::chrono::milliseconds timeout) {
    gTimeout = timeout;
}

std::string requestUrl() {
    auto& settings = engine::services().settings;
    if (!settings) return {};
    std::string base = settings->getString(ENDPOINT_KEY, "");
    if (base.empty()) return {};
    // The endpoint is outside input (a hand-edited settings file): refuse what cannot be a base address
    // before any of it reaches the HTTP client.
    if (base.size() > engine::MAX_URL_LENGTH / 2) {
        engine::logWarning(
            "game info: the %s setting is refused: longer than %zu characters; nothing is sent", ENDPOINT_KEY,
            engine::MAX_URL_LENGTH / 2);
        return {};
    }
    if (base.find_first_of("?#") != std::string::npos) {
        engine::logWarning(
            "game info: the %s setting is refused: a base address has no query; nothing is sent",
            ENDPOINT_KEY);
        return {};
    }
    if (base.back() != '/') base += '/';
    std::string url = base + "gameinfo.php?game=" + engine::urlEncode(GAME_NAME) +
                      "&versionName=" + engine::urlEncode(VERSION_NAME) + "&os=" + osName();
    // Checks the finished address, not just the setting, so exactly what would be sent is what was
    // examined.
    if (std::string why = engine::checkUrl(url); !why.empty()) {
        engine::logWarning("game info: the %s setting is refused: %s; nothing is sent", ENDPOINT_KEY,
                           why.c_str());
        return {};
    }
    return url;
}

void requestOnce() {
    if (gIsGameInit) return;
    // Set before the address is known: a run with no endpoint, or a refused one, uses up its one
    // attempt too, and only reset allows another.
    gIsGameInit = true;
    std::string url = requestUrl();
    auto& http = engine::services().http;
    if (url.empty() || !http) return;
    engine::HttpRequest req;
    req.url = url;
    req.method = "POST";
    req.maxBodyBytes =
        std::size_t{64} * 1024; // the rule is a few dozen bytes; anything larger is not a reply of ours
    req.connectTimeout = gTimeout;
    req.readTimeout = gTimeout;
    http->send(std::move(req), handleHttpReply);
}

void handleHttpReply(const engine::HttpReply& reply) {
    if (!reply.error.empty()) {
        engine::logWarning("game info: no reply (%s)", reply.error.c_str());
        return;
    }
    // An error page or a redirect is not the rule, whatever its text holds.
    if (reply.status != 200) {
        engine::logWarning("game info: the server answered with status %d; no rule taken", reply.status);
        return;
    }
    handleReply(reply.body);
}

void handleReply(const std::string& body) {
    engine::logInfo("onReadyStateChange:%s", body.c_str());
    if (body.empty()) return;
    nlohmann::json obj = engine::parseJson(body);
    if (!obj.is_object()) return;
    // Each part is replaced only by a usable value, so a missing or mistyped field leaves the
    // earlier one in place. A percent of 150 is stored as 100 and a delay of -5 as 0, while "50"
    // in quotes is ignored.
    if (auto p = number(obj, "percent", 0, 100)) gRule.percent = p;
    if (auto it = obj.find("adtype"); it != obj.end() && it->is_string())
        gRule.platform = it->get<std::string>();
    if (auto d = number(obj, "delay", 0, 60000)) gRule.delayMs = d;
    // Reached for any JSON object, even one without a usable field; the channel then follows the
    // platform already held, or is 2 when there is none.
    MyApp::onGameLoadAd(channelFor(gRule.platform));
}

int channelFor(const std::optional<std::string>& platform) {
    if (platform && *platform == "gdt") return 1;
    if (platform && *platform == "admob") return 3;
    return 2;
}

} // namespace GameInfo

namespace MyApp {

void onGameLoadAd(std::optional<int> channel) {
    if (!IsIOS()) return;
    auto& host = engine::services().native;
    if (!host) return;
    engine::NativeCall call{
        engine::HostKind::IOS, "AdBridge", "InitAdInfo", {{"adchannel", channel.value_or(2)}}};
    if (!host->call(call)) engine::logWarning("native call InitAdInfo failed");
}

} // namespace MyApp

namespace {

// Reads the rule afresh instead of taking it from ShowAd, because the delay may lie between the
// two and the rule can change or be reset meanwhile.
void showByRule() {
    const auto& r = GameInfo::rule();
    // A rule of 0 percent means no adverts at all.
    if (!r.percent || *r.percent <= 0) return;
    int roll = engine::services().random.range(0, 100);
    // The limit itself still shows: with percent 30, a roll of 30 goes on and 31 stops here.
    if (roll > *r.percent) return;
    auto& host = engine::services().native;
    if (!host) return;
    auto platform = engine::services().platform;
    if (IsIOS()) {
        if (!host->call({engine::HostKind::IOS, "AdBridge", "ShowAd", nlohmann::json::object()}))
            engine::logWarning("native call ShowAd failed");
    } else if (platform == engine::TargetPlatform::Android) {
        // Differs from channelFor: here "admob" shares "2" with every other name and with an unset
        // platform.
        std::string network = r.platform && *r.platform == "gdt" ? "1" : "2";
        if (!host->call({engine::HostKind::Android, "AdBridge", "showAD", nlohmann::json::array({network})}))
            engine::logWarning("native call showAD failed");
    }
}

} // namespace

void ShowAd() {
    const auto& r = GameInfo::rule();
    // Guards the dereference of delayMs below; percent alone is not enough to go on.
    if (!r.arrived()) return;
    if (*r.delayMs > 0) {
        auto* scene = engine::Director::instance().getRunningScene();
        if (!scene) return;
        // One tagged layer per scene carries the delays, so a second call in the same scene reuses
        // it.
        engine::Node* holder = scene->getChildByTag(GameInfo::AD_NODE_TAG);
        if (!holder) {
            auto layer = engine::Layer::create();
            scene->addChild(layer, 0, GameInfo::AD_NODE_TAG);
            // The raw pointer outlives `layer` because the scene now holds the node as its child.
            holder = layer.get();
        }
        // The advert belongs to this scene: leaving it before the delay ends cancels the advert.
        holder->runAction(
            engine::Sequence({engine::DelayTime(float(*r.delayMs / 1000.0)), engine::CallFunc(showByRule)}));
    } else {
        showByRule();
    }
}

// Independent of the rule: no percent, roll or delay applies, and it works before any reply has
// come.
void showAndroidAd() {
    if (engine::services().platform != engine::TargetPlatform::Android) return;
    if (auto& host = engine::services().native)
        if (!host->call({engine::HostKind::Android, "AdBridge", "showAd", nlohmann::json::array()}))
            engine::logWarning("native call showAd failed");
}

void OnMemoryWarning() {
    MyApp::enterSplashLayer();
}
