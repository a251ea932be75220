// The advert rule fetched once per run from the game-info endpoint, the advert chance shown through the
// native hosts, and the hosts' low-memory entry into the game.
#pragma once
#include "engine/Http.h"

#include <chrono>
#include <optional>
#include <string>

namespace GameInfo {

// The user-settings key holding the endpoint's base address ("http://host:port/dir/"); unset means the
// game sends nothing.
inline constexpr const char* ENDPOINT_KEY = "GameInfoEndpoint";
inline constexpr const char* GAME_NAME = "HalvorinthEn";
inline constexpr const char* VERSION_NAME = "1.0.1";
inline constexpr int AD_NODE_TAG = 8787;

// The rule, each part unset until a reply sets it.
struct AdRule {
    std::optional<double> percent;       // 0..100
    std::optional<std::string> platform; // advert network: "gdt", "admob" or another name
    std::optional<double> delayMs;       // 0..60000
    bool arrived() const { return percent && delayMs; }
};
const AdRule& rule();

// How long the request may wait to connect, and for each part of the reply.
inline constexpr std::chrono::milliseconds REQUEST_TIMEOUT{5000};

// Sends the request when this run has not sent it yet and an endpoint is set.
void requestOnce();
bool isGameInit();
// The full address the request goes to, or empty when no endpoint is set or the one set is refused
// (not an http(s) address with a sound host, too long, or carrying a query); a refusal is logged.
std::string requestUrl();
// Replaces REQUEST_TIMEOUT until `reset` (tests of a slow server).
void setRequestTimeout(std::chrono::milliseconds timeout);

// Reply handling, on the game thread: numbers only, clamped; anything else is ignored.
void handleReply(const std::string& body);
// A whole reply: only a 200 reply's text is taken (handleReply); any other is logged and ignored.
void handleHttpReply(const engine::HttpReply& reply);

// 1 for "gdt", 3 for "admob", 2 for any other name and when none is known.
int channelFor(const std::optional<std::string>& platform);

// Forgets the rule and the sent flag (tests).
void reset();

} // namespace GameInfo

namespace MyApp {
// Passes the advert channel to the iOS host; an absent channel counts as 2.
void onGameLoadAd(std::optional<int> channel);
} // namespace MyApp

// The advert chance of the home scene after a lost battle or a quit from the pause dialog.
void ShowAd();
// What a screen does when it opens: on Android, asks the host for an advert.
void showAndroidAd();
// Called by the native hosts on a low-memory warning: back to the splash, record and settings untouched.
void OnMemoryWarning();
