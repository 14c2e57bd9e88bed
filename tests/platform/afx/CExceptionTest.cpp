// A CException* that reaches a COM method's or a window procedure's barrier
// is ended there as its catcher must end it: an auto-delete one is freed
// once, a shared one is left alone, and the entry point still answers its
// failure.

#include <gtest/gtest.h>

#include "platform/afx/CException.h"
#include "platform/win32/ExceptionBarrier.h"

namespace {

int g_destroyed = 0;

class CCountedException : public CException {
public:
    using CException::CException;
    ~CCountedException() override { ++g_destroyed; }
};

struct BarrierCase {
    const char* name;
    bool (*stop)(CException* thrown); // throws through a barrier; answers whether it answered its failure
};

const BarrierCase kBarriers[] = {
    {"COM method",
     [](CException* thrown) { return lyra::guardHresult([&]() -> HRESULT { throw thrown; }) == E_UNEXPECTED; }},
    {"COM method returning nothing",
     [](CException* thrown) { return lyra::guardHresult([&] { throw thrown; }) == E_UNEXPECTED; }},
    {"window procedure",
     [](CException* thrown) { return lyra::guardResult(LRESULT{-1}, [&]() -> LRESULT { throw thrown; }) == -1; }},
};

TEST(CExceptionBarrier, AnAutoDeleteExceptionIsFreedOnceAndASharedOneIsKept) {
    for (const BarrierCase& barrier : kBarriers) {
        SCOPED_TRACE(barrier.name);
        g_destroyed = 0;
        EXPECT_TRUE(barrier.stop(new CCountedException));
        EXPECT_EQ(g_destroyed, 1) << "the barrier freed the exception it stopped";

        g_destroyed = 0;
        CCountedException shared(FALSE);
        EXPECT_TRUE(barrier.stop(&shared));
        EXPECT_EQ(g_destroyed, 0) << "a shared exception outlives the barrier";
    }
}

TEST(CExceptionBarrier, OtherExceptionsStillStopAtTheBarrier) {
    EXPECT_EQ(lyra::guardHresult([]() -> HRESULT { throw 7; }), E_UNEXPECTED);
    EXPECT_EQ(lyra::guardResult(3, []() -> int { throw "text"; }), 3);
}

} // namespace
