#include "app/GameInfo.h"

#include "app/MyApp.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Services.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace GameInfo {
namespace {

AdRule gRule;
bool gIsGameInit = false;

const char* osName() {
    return engine::services().platform == engine::TargetPlatform::Android ? "android" : "ios";
}

// A reply field counts only as a finite number; it is clamped to its range.
std::optional<double> number(const nlohmann::json& obj, const char* key, double lo, double hi) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number()) return std::nullopt;
    double v = it->get<double>();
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
}

std::string requestUrl() {
    auto& settings = engine::services().settings;
    if (!settings) return {};
    std::string base = settings->getString(ENDPOINT_KEY, "");
    if (base.empty()) return {};
    if (base.back() != '/') base += '/';
    return base + "gameinfo.php?game=" + engine::urlEncode(GAME_NAME) +
           "&versionName=" + engine::urlEncode(VERSION_NAME) + "&os=" + osName();
}

void requestOnce() {
    if (gIsGameInit) return;
    gIsGameInit = true;
    std::string url = requestUrl();
    auto& http = engine::services().http;
    if (url.empty() || !http) return;
    engine::HttpRequest req;
    req.url = url;
    req.method = "POST";
    req.maxBodyBytes =
        std::size_t{64} * 1024; // the rule is a few dozen bytes; anything larger is not a reply of ours
    http->send(std::move(req), [](const engine::HttpReply& reply) {
        if (!reply.error.empty()) {
            std::printf("game info: no reply (%s)\n", reply.error.c_str());
            return;
        }
        handleReply(reply.body);
    });
}

void handleReply(const std::string& body) {
    std::printf("onReadyStateChange:%s\n", body.c_str());
    if (body.empty()) return;
    nlohmann::json obj = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (!obj.is_object()) return;
    if (auto p = number(obj, "percent", 0, 100)) gRule.percent = p;
    if (auto it = obj.find("adtype"); it != obj.end() && it->is_string())
        gRule.platform = it->get<std::string>();
    if (auto d = number(obj, "delay", 0, 60000)) gRule.delayMs = d;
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
    if (!host->call(call)) std::printf("native call InitAdInfo failed\n");
}

} // namespace MyApp

namespace {

void showByRule() {
    const auto& r = GameInfo::rule();
    // A rule of 0 percent means no adverts at all.
    if (!r.percent || *r.percent <= 0) return;
    int roll = engine::services().random.range(0, 100);
    if (roll > *r.percent) return;
    auto& host = engine::services().native;
    if (!host) return;
    auto platform = engine::services().platform;
    if (IsIOS()) {
        if (!host->call({engine::HostKind::IOS, "AdBridge", "ShowAd", nlohmann::json::object()}))
            std::printf("native call ShowAd failed\n");
    } else if (platform == engine::TargetPlatform::Android) {
        std::string network = r.platform && *r.platform == "gdt" ? "1" : "2";
        if (!host->call({engine::HostKind::Android, "AdBridge", "showAD", nlohmann::json::array({network})}))
            std::printf("native call showAD failed\n");
    }
}

} // namespace

void ShowAd() {
    const auto& r = GameInfo::rule();
    if (!r.arrived()) return;
    if (*r.delayMs > 0) {
        auto* scene = engine::Director::instance().getRunningScene();
        if (!scene) return;
        engine::Node* holder = scene->getChildByTag(GameInfo::AD_NODE_TAG);
        if (!holder) {
            auto layer = engine::Layer::create();
            scene->addChild(layer, 0, GameInfo::AD_NODE_TAG);
            holder = layer.get();
        }
        // The advert belongs to this scene: leaving it before the delay ends cancels the advert.
        holder->runAction(
            engine::Sequence({engine::DelayTime(float(*r.delayMs / 1000.0)), engine::CallFunc(showByRule)}));
    } else {
        showByRule();
    }
}

void showAndroidAd() {
    if (engine::services().platform != engine::TargetPlatform::Android) return;
    if (auto& host = engine::services().native)
        if (!host->call({engine::HostKind::Android, "AdBridge", "showAd", nlohmann::json::array()}))
            std::printf("native call showAd failed\n");
}

void OnMemoryWarning() {
    MyApp::enterSplashLayer();
}
