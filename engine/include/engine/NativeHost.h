// The bridge to the phone shells' static methods. The desktop has no shell: it logs each call.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

enum class HostKind { IOS, Android };

struct NativeCall {
    HostKind host;
    std::string className;
    std::string method;
    nlohmann::json args; // iOS: an object of fields; Android: an array of arguments
    bool operator==(const NativeCall&) const = default;
};

class NativeHost {
  public:
    virtual ~NativeHost() = default;
    // True when the host took the call.
    virtual bool call(const NativeCall& c) = 0;
};

class DesktopNativeHost : public NativeHost {
  public:
    bool call(const NativeCall& c) override; // prints "native <host> <class>.<method> <args>"
};

class RecordingNativeHost : public NativeHost {
  public:
    bool call(const NativeCall& c) override;
    std::vector<NativeCall> calls;
    bool succeed = true;
};

} // namespace engine
