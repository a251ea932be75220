// UUIDs for item keys; tests use a predictable sequence.
#pragma once
#include <string>

namespace engine {

class UuidSource {
  public:
    virtual ~UuidSource() = default;
    virtual std::string generate() = 0; // lower-case 8-4-4-4-12 hex text
};

class SystemUuidSource : public UuidSource {
  public:
    std::string generate() override;
};

// "00000000-0000-4000-8000-000000000001", then ...002, and so on.
class SequenceUuidSource : public UuidSource {
  public:
    std::string generate() override;

  private:
    unsigned long long n_ = 0;
};

} // namespace engine
