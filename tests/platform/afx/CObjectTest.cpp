/*
 * Builds a small class tree in which CCircle and CSquare derive from CShape, each class using a
 * different kind of MFC runtime-class macro, and checks what their CRuntimeClass records answer
 * about names, bases, creation and serialization. Each DECLARE macro needs the IMPLEMENT macro of
 * the same kind.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/afx/CObject.h"

namespace {

class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
};
class CCircle : public CShape {
    DECLARE_DYNCREATE(CCircle)

public:
    // A value other than zero shows that CreateObject ran the constructor.
    int radius = 7;
};
class CSquare : public CShape {
    DECLARE_SERIAL(CSquare)
};

IMPLEMENT_DYNAMIC(CShape, CObject)
IMPLEMENT_DYNCREATE(CCircle, CShape)
IMPLEMENT_SERIAL(CSquare, CShape, 3)

} // namespace

TEST(RuntimeClass, NamesTheClassAndItsBase) {
    const CRuntimeClass* c = RUNTIME_CLASS(CCircle);
    EXPECT_STREQ(c->m_lpszClassName, "CCircle");
    EXPECT_EQ(c->m_nObjectSize, static_cast<int>(sizeof(CCircle)));
    EXPECT_EQ(c->m_pBaseClass, RUNTIME_CLASS(CShape));
    EXPECT_EQ(RUNTIME_CLASS(CShape)->m_pBaseClass, RUNTIME_CLASS(CObject));
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
}

TEST(RuntimeClass, IsKindOfFollowsTheChainOnly) {
    CCircle circle;
    const CObject& object = circle;
    EXPECT_EQ(object.GetRuntimeClass(), RUNTIME_CLASS(CCircle));
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(object.IsKindOf(RUNTIME_CLASS(CSquare)));
    // CSquare is only a sibling: sharing the base CShape does not make the cast succeed.
    EXPECT_EQ(DYNAMIC_DOWNCAST(CSquare, &circle), nullptr);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CShape, &circle), &circle);
}

TEST(RuntimeClass, CreatesOnlyDynamicallyCreatableClasses) {
    // The caller owns what CreateObject returns, hence the unique_ptr.
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CCircle)->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(CCircle));
    EXPECT_EQ(static_cast<CCircle*>(made.get())->radius, 7);
    // DECLARE_DYNAMIC gives a class its identity but no way to create it, so the answer is null.
    EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CObject)->CreateObject(), nullptr);
}

TEST(RuntimeClass, OnlySerialClassesAreSerializable) {
    CSquare square;
    CCircle circle;
    EXPECT_TRUE(square.IsSerializable());
    EXPECT_EQ(RUNTIME_CLASS(CSquare)->m_wSchema, 3u);
    EXPECT_FALSE(circle.IsSerializable());
}
