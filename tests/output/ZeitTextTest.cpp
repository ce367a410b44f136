#include "output/ZeitText.h"

#include <gtest/gtest.h>

#include <limits>

namespace pegel {
namespace {

struct ZeitZeile {
    std::int32_t Minuten;
    const char *Text;
};

// Hours up to 9 and minutes up to 9 get their filler by comparison alone, so negative parts get it too.
const ZeitZeile ZeitTabelle[] = {
    { 0, " 0 : 00" },
    { 5, " 0 : 05" },
    { 59, " 0 : 59" },
    { 60, " 1 : 00" },
    { 125, " 2 : 05" },
    { 186, " 3 : 06" },
    { 550, " 9 : 10" },
    { 599, " 9 : 59" },
    { 600, "10 : 00" },
    { 744, "12 : 24" },
    { 900, "15 : 00" },
    { 6000, "100 : 00" },
    { -5, " 0 : 0-5" },
    { -59, " 0 : 0-59" },
    { -60, " -1 : 00" },
    { -65, " -1 : 0-5" },
    { -600, " -10 : 00" },
    { std::numeric_limits<std::int32_t>::max(), "35791394 : 07" },
    { std::numeric_limits<std::int32_t>::min(), " -35791394 : 0-8" },
};

TEST(ZeitText, Tabelle)
{
    for (const ZeitZeile &z : ZeitTabelle) {
        SCOPED_TRACE(z.Minuten);
        EXPECT_EQ(ZeitText(z.Minuten), z.Text);
    }
}

} // namespace
} // namespace pegel
