// The umask as the kernel shows it in /proc/<pid>/status, read without setting it.

#include "platform/posix/rights.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <sys/stat.h>

namespace {

struct StatusCase {
    const char* name;
    const char* status;
    std::optional<mode_t> umask;
};

void PrintTo(const StatusCase& c, std::ostream* out) {
    *out << c.name;
}

// clang-format off
const StatusCase status_cases[] = {
    {"Usual",            "Name:\tkorvo_settings\nUmask:\t0022\nState:\tS (sleeping)\n", 022},
    {"Narrow",           "Name:\tkorvo_settings\nUmask:\t0077\nState:\tR (running)\n", 077},
    {"GroupKept",        "Name:\tsh\nUmask:\t0027\n",                                    027},
    {"Nothing",          "Name:\tsh\nUmask:\t0000\n",                                    0},
    {"Everything",       "Name:\tsh\nUmask:\t0777\n",                                    0777},
    {"LastLineUnended",  "Name:\tsh\nUmask:\t0002",                                      02},
    {"FirstLine",        "Umask:\t0022\nName:\tsh\n",                                    022},
    // A process may call itself anything; its name is never taken for the line.
    {"NameLooksLikeIt",  "Name:\tUmask:\t0777\nUmask:\t0022\n",                          022},
    {"NameLooksLikeItAlone", "Name:\tUmask:\t0777\nState:\tS (sleeping)\n",              std::nullopt},
    // Kernels before 4.7 show no umask.
    {"OldKernel",        "Name:\tsh\nState:\tS (sleeping)\nTgid:\t1\n",                  std::nullopt},
    {"Empty",            "",                                                             std::nullopt},
    {"NoValue",          "Name:\tsh\nUmask:\t\n",                                        std::nullopt},
    {"NotOctal",         "Name:\tsh\nUmask:\t0089\n",                                    std::nullopt},
    {"NotANumber",       "Name:\tsh\nUmask:\tabc\n",                                     std::nullopt},
    {"MoreThanPermissions", "Name:\tsh\nUmask:\t01022\n",                                std::nullopt},
    {"Negative",         "Name:\tsh\nUmask:\t-022\n",                                    std::nullopt},
    {"TrailingText",     "Name:\tsh\nUmask:\t0022 extra\n",                              std::nullopt},
};
// clang-format on

class UmaskInStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(UmaskInStatus, GivesTheUmaskLineOrNone) {
    const StatusCase& c = GetParam();
    EXPECT_EQ(platform::UmaskInStatus(c.status), c.umask) << c.status;
}

INSTANTIATE_TEST_SUITE_P(Statuses, UmaskInStatus, ::testing::ValuesIn(status_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file made where there was none takes read and write for all less the umask, whatever the umask
// is when it is asked, and asking leaves it as it was.
TEST(NewFileMode, IsReadAndWriteForAllLessTheUmask) {
    const mode_t before = ::umask(027);
    EXPECT_EQ(platform::NewFileMode(), mode_t{0640});
    ::umask(0);
    EXPECT_EQ(platform::NewFileMode(), mode_t{0666});
    EXPECT_EQ(::umask(before), mode_t{0});
}

} // namespace
