// The time server as the app reaches it: its own time service and datagram socket on loopback.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/application.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/net/udp_client.h"
#include "engine/testing/virtual_loop.h"
#include "engine/time.h"
#include "foundation/services/ntp/ntp_packet.h"
#include "foundation/services/ntp/ntp_service.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "foundation/testing/scripted_remote_config.h"
#include "stand_ins/sntp_server.h"
#include "testing_peers/run_until_settled.h"

namespace {

using Engine::Testing::AwaitResult;
using System::DateTime;
using System::TimeSpan;
using namespace std::chrono_literals;

// A remote configuration without values: the service asks the server.

class SntpServerTest : public ::testing::Test {
  protected:
    void SetUp() override { Engine::Application::Reset(); }
    void TearDown() override { Engine::Application::Reset(); }

    Engine::Testing::VirtualLoop _loop;
    StandIns::SntpServer _server{0};
};

TEST_F(SntpServerTest, TheAppsTimeServiceTakesTheSystemClockFromIt) {
    Engine::LogCapture log;
    auto settings = std::make_shared<Services::Ntp::NtpSettings>();
    settings->NtpServer = "127.0.0.1";
    settings->NtpPort = static_cast<std::uint16_t>(_server.Port());
    auto service = std::make_shared<Services::Ntp::NtpService>(
        std::make_shared<Services::RemoteConfig::Testing::ScriptedRemoteConfig>(), settings);

    const DateTime before = DateTime::UtcNow();
    const double startedAt = Engine::Time::RealtimeSinceStartup();
    AwaitResult(_loop, service->Bootstrap());
    const DateTime answer = AwaitResult(_loop, service->GetNtpTime()).ToUniversalTime();
    const DateTime after = DateTime::UtcNow();
    // The service counts on from its answer with the loop's time, which the frames run ahead.
    const TimeSpan frames = TimeSpan::FromSeconds(Engine::Time::RealtimeSinceStartup() - startedAt);
    service->Dispose();

    EXPECT_TRUE(log.Messages(Engine::LogType::Error).empty());
    EXPECT_GE(answer, before - TimeSpan::FromMilliseconds(2)) << answer.ToIsoString();
    EXPECT_LE(answer, after + frames + TimeSpan::FromMilliseconds(2)) << answer.ToIsoString();
}

// One datagram out, the next one in, on the app's own socket.
Async::Task<std::vector<std::uint8_t>> Exchange(int port, std::vector<std::vector<std::uint8_t>> datagrams) {
    Engine::Net::UdpClient client;
    co_await client.Connect("127.0.0.1", static_cast<std::uint16_t>(port));
    for (const auto& datagram : datagrams) client.Send(datagram);
    co_return co_await client.Receive(5s);
}

TEST_F(SntpServerTest, OnlyTheWellFormedRequestAmongOthersIsAnswered) {
    // Only the request carries a transmit time, so a reply shows which datagram it answers.
    const auto plain = Services::Ntp::MakeNtpRequest();
    std::vector<std::uint8_t> shortRequest(plain.begin(), plain.end() - 1);
    std::vector<std::uint8_t> serverMode(plain.begin(), plain.end());
    serverMode[0] = 0x1C;
    auto request = plain;
    for (std::uint8_t i = 0; i < 8; ++i) request[40 + i] = static_cast<std::uint8_t>(0xA0 + i);

    // Handled in order: a reply to either stray datagram would come in first.
    const auto reply = AwaitResult(
        _loop, Exchange(_server.Port(), {shortRequest, serverMode, {request.begin(), request.end()}}));
    ASSERT_EQ(reply.size(), 48u);
    EXPECT_TRUE(std::equal(reply.begin() + 24, reply.begin() + 32, request.begin() + 40)) << "originate";
    EXPECT_NO_THROW(Services::Ntp::ReadTransmitTime(reply));
}

TEST_F(SntpServerTest, APortInUseOrOutOfRangeIsRefused) {
    EXPECT_THROW(StandIns::SntpServer{_server.Port()}, System::Exception);
    EXPECT_THROW(StandIns::SntpServer{70000}, System::ArgumentOutOfRangeException);
}

}  // namespace
