#include "telescope/telescope_link.h"

#include <baseclient.h>
#include <basedevice.h>
#include <fcntl.h>
#include <indiproperty.h>
#include <indipropertynumber.h>
#include <indipropertyswitch.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <set>

namespace starchart {

namespace {

constexpr const char* kCoordinatesOfDate = "EQUATORIAL_EOD_COORD";
// A go-to that ends farther than this from its target is sent again, at most twice.
constexpr double kCloseEnough = 0.25;  // arcminutes
constexpr int kMostRefinements = 2;

double ArcminutesApart(const PlaceOfDate& a, const PlaceOfDate& b) {
    constexpr double kDegree = 3.14159265358979323846 / 180;
    const double ra = (a.rightAscensionHours - b.rightAscensionHours) * 15 * kDegree;
    const double d1 = a.declinationDegrees * kDegree, d2 = b.declinationDegrees * kDegree;
    const double c = std::sin(d1) * std::sin(d2) + std::cos(d1) * std::cos(d2) * std::cos(ra);
    return std::acos(std::min(1.0, c)) / kDegree * 60;
}

class IndiTelescope final : public TelescopeLink, private INDI::BaseClient {
public:
    explicit IndiTelescope(const TelescopeAddress& address) : address_(address) {
        wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wake_ < 0) throw TelescopeError{"cannot make a descriptor to hear the telescope by"};
        setServer(address.host.c_str(), address.port);
        setConnectionTimeout(3, 0);
    }
    ~IndiTelescope() override {
        if (isServerConnected()) disconnectServer();
        close(wake_);
    }

    void open(std::chrono::milliseconds timeout) {
        const std::string where = address_.host + ":" + std::to_string(address_.port);
        if (!connectQuietly()) throw TelescopeError{"no INDI server answers at " + where};
        std::unique_lock lock(mutex_);
        const bool found = changed_.wait_for(lock, timeout, [&] { return pointing_.has_value() || lost_; });
        if (lost_) throw TelescopeError{"the INDI server at " + where + " closed the connection"};
        if (!found)
            throw TelescopeError{"the INDI server at " + where + " offers no telescope (" + kCoordinatesOfDate + ")"};
    }

    std::string deviceName() const override {
        std::lock_guard lock(mutex_);
        return device_;
    }
    std::optional<PlaceOfDate> pointing() const override {
        std::lock_guard lock(mutex_);
        if (lost_) return std::nullopt;
        return pointing_;
    }
    bool connected() const override {
        std::lock_guard lock(mutex_);
        return !lost_;
    }
    SlewState slewState() const override {
        std::lock_guard lock(mutex_);
        return slew_;
    }

    void slewTo(const PlaceOfDate& target) override {
        {
            std::lock_guard lock(mutex_);
            if (lost_ || device_.empty()) return;
            slew_ = SlewState::Slewing;
            sawBusy_ = false;
            target_ = target;
            refinements_ = 0;
        }
        send(target, true);
    }

    void abort() override {
        std::string name = deviceName();
        if (name.empty() || !connected()) return;
        INDI::PropertySwitch stop = getDevice(name.c_str()).getProperty("TELESCOPE_ABORT_MOTION");
        if (!stop.isValid() || stop.size() == 0) return;
        stop.reset();
        stop[0].setState(ISS_ON);
        sendNewSwitch(stop);
    }

    void onChange(std::function<void()> wake) override {
        std::lock_guard lock(wakeMutex_);
        onChange_ = std::move(wake);
    }
    int wakeDescriptor() const override { return wake_; }
    void drain() override {
        std::uint64_t count = 0;
        while (read(wake_, &count, sizeof count) == sizeof count) {
        }
    }

private:
    void send(const PlaceOfDate& target, bool setTracking) {
        INDI::BaseDevice device = getDevice(deviceName().c_str());
        INDI::PropertySwitch onSet = device.getProperty("ON_COORD_SET");
        if (setTracking && onSet.isValid()) {
            // Track the target once there; a mount without tracking only slews.
            auto* track = onSet.findWidgetByName("TRACK");
            if (track == nullptr) track = onSet.findWidgetByName("SLEW");
            if (track != nullptr) {
                onSet.reset();
                track->setState(ISS_ON);
                sendNewSwitch(onSet);
            }
        }
        INDI::PropertyNumber coordinates = device.getProperty(kCoordinatesOfDate);
        if (!coordinates.isValid()) return;
        auto* ra = coordinates.findWidgetByName("RA");
        auto* dec = coordinates.findWidgetByName("DEC");
        if (ra == nullptr || dec == nullptr) return;
        ra->setValue(target.rightAscensionHours);
        dec->setValue(target.declinationDegrees);
        sendNewNumber(coordinates);
    }

    // INDI's client library tells of every connection on standard error, where it would break
    // into the program's own messages and a terminal's screen: it is sent nowhere meanwhile.
    bool connectQuietly() {
        // The library's thread, made while connecting, is to take none of the program's
        // signals: an interrupted read there would look like a lost connection, and a
        // terminal's resize must reach the program's own wait.
        sigset_t all, before;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &before);
        std::fflush(stderr);
        const int saved = dup(STDERR_FILENO);
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
        const bool connected = connectServer();
        std::fflush(stderr);
        if (saved >= 0 && nowhere >= 0) dup2(saved, STDERR_FILENO);
        if (nowhere >= 0) close(nowhere);
        if (saved >= 0) close(saved);
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        return connected;
    }

    void wakeUp() {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wake_, &one, sizeof one);
        changed_.notify_all();
        std::lock_guard lock(wakeMutex_);
        if (onChange_) onChange_();
    }

    // A device that says it is a telescope is connected as soon as its connection switch is
    // known; its coordinates of date come once it is.
    void newProperty(INDI::Property property) override {
        const std::string name = property.getName();
        if (name == "CONNECTION" || name == "DRIVER_INFO") {
            // Either may come first; the device is known for a telescope once both have.
            INDI::BaseDevice device = property.getBaseDevice();
            if (device.getProperty("CONNECTION").isValid() && device.getProperty("DRIVER_INFO").isValid() &&
                (device.getDriverInterface() & INDI::BaseDevice::TELESCOPE_INTERFACE) && !device.isConnected()) {
                {
                    std::lock_guard lock(mutex_);
                    connecting_.insert(property.getDeviceName());
                }
                connectDevice(property.getDeviceName());
            }
        } else if (name == kCoordinatesOfDate) {
            // A driver just connected defines its coordinates before it has read the mount's:
            // they count from its first report on.
            std::lock_guard lock(mutex_);
            if (connecting_.count(property.getDeviceName()) != 0) return;
        }
        if (name == kCoordinatesOfDate) takeCoordinates(property);
    }
    void updateProperty(INDI::Property property) override {
        if (std::string_view(property.getName()) == kCoordinatesOfDate) takeCoordinates(property);
    }
    void serverDisconnected(int) override {
        {
            std::lock_guard lock(mutex_);
            lost_ = true;
            if (slew_ == SlewState::Slewing) slew_ = SlewState::Failed;
        }
        wakeUp();
    }

    void takeCoordinates(INDI::Property property) {
        INDI::PropertyNumber coordinates(property);
        const auto* ra = coordinates.findWidgetByName("RA");
        const auto* dec = coordinates.findWidgetByName("DEC");
        if (ra == nullptr || dec == nullptr) return;
        std::optional<PlaceOfDate> refine;
        {
            std::lock_guard lock(mutex_);
            // The first device that offers the coordinates is the one followed.
            if (device_.empty()) device_ = property.getDeviceName();
            if (device_ != property.getDeviceName()) return;
            pointing_ = PlaceOfDate{ra->getValue(), dec->getValue()};
            if (slew_ == SlewState::Slewing) {
                // A go-to has ended when the state goes from busy to ok; an alert is a failure.
                if (property.getState() == IPS_BUSY) {
                    sawBusy_ = true;
                } else if (property.getState() == IPS_OK) {
                    const bool there = ArcminutesApart(*pointing_, target_) <= kCloseEnough;
                    // Some mounts aim at where the target stood when the slew began and end
                    // as far off as the sky turned meanwhile: they are sent again from nearby.
                    // A mount that was there already may never say it is busy.
                    if (sawBusy_ && !there && refinements_ < kMostRefinements) {
                        ++refinements_;
                        sawBusy_ = false;
                        refine = target_;
                    } else if (sawBusy_ || there) {
                        slew_ = SlewState::Arrived;
                    }
                } else if (property.getState() == IPS_ALERT) {
                    slew_ = SlewState::Failed;
                }
            }
        }
        if (refine) send(*refine, false);
        wakeUp();
    }

    TelescopeAddress address_;
    int wake_ = -1;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::string device_;
    std::optional<PlaceOfDate> pointing_;
    bool lost_ = false;
    SlewState slew_ = SlewState::None;
    bool sawBusy_ = false;
    PlaceOfDate target_;
    int refinements_ = 0;
    std::set<std::string> connecting_;  // devices this link connected
    std::mutex wakeMutex_;
    std::function<void()> onChange_;
};

}  // namespace

std::unique_ptr<TelescopeLink> TelescopeLink::Connect(const TelescopeAddress& address,
                                                      std::chrono::milliseconds timeout) {
    // A server that goes away while a command is on its way must not end the program: the
    // write fails and the lost connection is told instead.
    std::signal(SIGPIPE, SIG_IGN);
    auto link = std::make_unique<IndiTelescope>(address);
    link->open(timeout);
    return link;
}

std::string DescribePlace(const PlaceOfDate& place) {
    const long tenths = std::lround(place.rightAscensionHours * 36000.0) % 864000;  // of a second of time
    const long arcseconds = std::lround(std::fabs(place.declinationDegrees) * 3600.0);
    char text[80];
    std::snprintf(text, sizeof text, "RA %02ldh %02ldm %04.1fs, Dec %c%02ld\u00b0 %02ld\u2032 %02ld\u2033",
                  tenths / 36000, tenths / 600 % 60, (tenths % 600) / 10.0, place.declinationDegrees < 0 ? '-' : '+',
                  arcseconds / 3600, arcseconds / 60 % 60, arcseconds % 60);
    return text;
}

}  // namespace starchart
