// The console's time as types: a moment, a span and the sound's count of samples are not
// one another, and meet only where the program converts them.
#include <gtest/gtest.h>
#include <type_traits>

#include "practice/cw_mixer.h"
#include "sys/moment.h"
#include "sys/wait_plan.h"

namespace talven {
namespace {

// A bare number is neither a moment nor a span, and a span is no moment.
static_assert(!std::is_convertible_v<long long, Moment>);
static_assert(!std::is_convertible_v<long long, Span>);
static_assert(!std::is_convertible_v<Span, Moment>);
static_assert(!std::is_convertible_v<Moment, long long>);
static_assert(!std::is_convertible_v<Moment, Span>);
// The wait takes a moment for its deadline, never a span.
static_assert(std::is_invocable_v<decltype(&WaitPlan::WakeBy), WaitPlan&, Moment>);
static_assert(!std::is_invocable_v<decltype(&WaitPlan::WakeBy), WaitPlan&, Span>);
static_assert(!std::is_invocable_v<decltype(&WaitPlan::WakeBy), WaitPlan&, long long>);
// The mixer's sample position is its own unit: a moment or a span is converted to it.
static_assert(!std::is_invocable_v<decltype(&CwMixer::SampleAt), const CwMixer&, long long>);
static_assert(!std::is_invocable_v<decltype(&CwMixer::SamplesIn), const CwMixer&, long long>);

TEST(Moment, TheMixersSamplesCountFromItsFirstSampleOnTheConsolesClock) {
    MixerSettings settings;
    settings.sampleRate = 8000;
    settings.origin = MomentAtMs(5000);
    const CwMixer mixer(settings);
    EXPECT_EQ(mixer.SamplesIn(40ms), 320);
    EXPECT_EQ(mixer.SampleAt(MomentAtMs(5000)), 0);
    EXPECT_EQ(mixer.SampleAt(MomentAtMs(6000)), 8000);
    EXPECT_EQ(mixer.SampleAt(settings.origin + 1001ms), 8008);
}

}  // namespace
}  // namespace talven
