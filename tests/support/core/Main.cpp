#include "tests/support/core/Sandbox.h"

#include <QApplication>
#include <gmock/gmock.h>

namespace {

class FreshStart : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override
    {
        tavrin::ResetSandbox();
        tavrin::SetErrorHandler([](const std::exception &error) { ADD_FAILURE() << "Unhandled: " << error.what(); });
    }
};

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleMock(&argc, argv);
    tavrin::EnterSandbox();
    const QApplication application(argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshStart);
    return RUN_ALL_TESTS();
}
