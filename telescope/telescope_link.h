#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "options/telescope_address.h"
#include "telescope/apparent_place.h"

namespace starchart {

// A reason the telescope cannot be used, in one line that names it.
struct TelescopeError {
    std::string message;
};

// How the last go-to stands.
enum class SlewState { None, Slewing, Arrived, Failed };

// A mount on an INDI server, through INDI's client library: the first device that offers a
// telescope's coordinates of date, connected if it was not. The library receives on a thread
// of its own; every change it brings makes wakeDescriptor() readable, so that a program that
// waits for keys wakes for it too and sleeps between.
class TelescopeLink {
public:
    // Connects to the server and its mount within timeout. Throws TelescopeError.
    static std::unique_ptr<TelescopeLink> Connect(const TelescopeAddress& address,
                                                  std::chrono::milliseconds timeout = std::chrono::seconds(10));
    virtual ~TelescopeLink() = default;

    virtual std::string deviceName() const = 0;
    // Where the mount points; nothing once the connection is lost.
    virtual std::optional<PlaceOfDate> pointing() const = 0;
    // Whether the server is still there.
    virtual bool connected() const = 0;
    // Sends the mount to a place of date, tracking it when it gets there.
    virtual void slewTo(const PlaceOfDate& target) = 0;
    // Stops any motion.
    virtual void abort() = 0;
    virtual SlewState slewState() const = 0;

    // Called on the library's thread after each change, until it is given another (or none).
    virtual void onChange(std::function<void()> wake) = 0;
    // Readable after each change; drain() empties it.
    virtual int wakeDescriptor() const = 0;
    virtual void drain() = 0;
};

// "RA 18h 36m 56.3s, Dec +38° 47′ 01″" for a place of date.
std::string DescribePlace(const PlaceOfDate& place);

}  // namespace starchart
