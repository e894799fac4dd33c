// A 64-bit FNV-1a fingerprint fed piece by piece (geometry, settings, file payloads).
// Not for security: it tells "changed" from "same" and catches damaged files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace engine {

class HashStream {
public:
    void AddBytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        uint64_t h = value_;
        for (size_t i = 0; i < size; ++i) {
            h ^= p[i];
            h *= 0x100000001b3ULL;
        }
        value_ = h;
    }
    template <class T>
    void Add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        AddBytes(&v, sizeof(T));
    }
    uint64_t value() const { return value_; }

private:
    uint64_t value_ = 0xcbf29ce484222325ULL;
};

}  // namespace engine
