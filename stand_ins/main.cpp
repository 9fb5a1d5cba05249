// mooble-stand-ins --port N --data-dir DIR [--ntp-port N] [--relay-settings FILE] [--collector-settings
// FILE] [--geo-country CC] [--geo-city NAME]: the local servers the app talks to, on loopback.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>

#include "stand_ins/collector_settings.h"
#include "stand_ins/relay_settings.h"
#include "stand_ins/sntp_server.h"
#include "stand_ins/stand_in_server.h"

namespace {

// Ends the process with status 2, so a caller can tell a bad command line from a failure to start
// or run, which makes main return 1.
[[noreturn]] void Usage(const std::string& message) {
    std::cerr << "mooble-stand-ins: " << message
              << "\nusage: mooble-stand-ins --port N --data-dir DIR [--ntp-port N] [--relay-settings FILE] "
                 "[--collector-settings FILE] [--geo-country CC] [--geo-city NAME]\n";
    std::exit(2);
}

// The app's default "ntpPort".
constexpr int kDefaultNtpPort = 8123;

// `used` and `port` start at values that fail the check below, so a text std::stoi throws on needs
// no handling of its own. "80x" stops after two of three characters and is refused, "70000" parses
// but is out of range, and an empty text leaves -1. 0 passes, since it asks for a free port.
int ParsePort(std::string_view option, const std::string& text) {
    std::size_t used = 0;
    int port = -1;
    try {
        port = std::stoi(text, &used);
    } catch (const std::exception&) {
    }
    if (used != text.size() || port < 0 || port > 65535)
        Usage(std::string(option) + " takes a number from 0 to 65535");
    return port;
}

}  // namespace

int main(int argc, char** argv) {
    // -1 marks the option as not given, because 0 is a valid choice.
    int port = -1;
    int ntpPort = kDefaultNtpPort;
    std::string dataDir;
    std::string relaySettings;
    StandIns::GeolocationSettings geolocation;
    std::string collectorSettings;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Every option takes a value, so this one check covers all the `++i` reads below. It runs
        // before the name is looked at, so an unknown option in last place is also reported as
        // missing its value.
        if (i + 1 >= argc) Usage("missing value after an option");
        if (arg == "--port") {
            port = ParsePort(arg, argv[++i]);
        } else if (arg == "--ntp-port") {
            ntpPort = ParsePort(arg, argv[++i]);
        } else if (arg == "--relay-settings") {
            relaySettings = argv[++i];
        } else if (arg == "--geo-country") {
            geolocation.countryCode = argv[++i];
        } else if (arg == "--geo-city") {
            geolocation.city = argv[++i];
        } else if (arg == "--collector-settings") {
            collectorSettings = argv[++i];
        } else if (arg == "--data-dir") {
            dataDir = argv[++i];
        } else {
            Usage("unknown option");
        }
    }
    if (port < 0 || dataDir.empty()) Usage("--port and --data-dir are required");

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before the server threads start so that only the wait below receives them.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        StandIns::ServerOptions options;
        options.geolocation = std::move(geolocation);
        if (!relaySettings.empty()) options.relay = StandIns::LoadRelaySettings(relaySettings);
        if (options.relay.apiKey.empty())
            std::cerr << "mooble-stand-ins: no relay key in the relay settings; the chat relay refuses every "
                         "call\n";
        if (!collectorSettings.empty())
            options.collector = StandIns::LoadCollectorSettings(collectorSettings);
        if (options.collector.token.empty())
            std::cerr
                << "mooble-stand-ins: no token in the collector settings; the event collector refuses every "
                   "call\n";
        // From here on a throw unwinds whatever has been built: if the NTP port cannot be used,
        // `server` is destroyed before the handler prints the error.
        StandIns::StandInServer server(dataDir, port, std::move(options));
        StandIns::SntpServer ntp(ntpPort);
        // The ports come from the servers, not from the arguments, since 0 lets the system choose.
        // std::endl flushes, so a program reading through a pipe gets the lines while this one
        // waits.
        std::cout << "listening on 127.0.0.1:" << server.Port() << std::endl;
        std::cout << "ntp on 127.0.0.1:" << ntp.Port() << std::endl;
        int received = 0;
        // A stop signal that came during start-up has stayed pending and ends this wait at once.
        // Leaving the block then destroys `ntp` first and `server` second.
        sigwait(&stopSignals, &received);
    } catch (const std::exception& error) {
        std::cerr << "mooble-stand-ins: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
