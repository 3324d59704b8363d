/*
 * Checks GObjectOwner's reference counting by reading exact counts. adopt takes over a reference
 * the caller already holds. addReference takes a new one, sinking a floating reference instead of
 * adding to it. Moves transfer ownership without changing the count, and release hands the
 * reference back to the caller.
 */
#include "shell/gobject_owner.h"

#include <gtest/gtest.h>

#include <utility>

namespace quorvin::shell {
namespace {

// Reads the count from GObject's public ref_count field, so the expectations can be exact numbers.
unsigned references(gpointer object) { return G_OBJECT(object)->ref_count; }

// Keeps one reference of the test's own, so that counts can be read after the owners are gone.
struct Watched {
  Watched() : object(G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr))) {}
  ~Watched() { g_object_unref(object); }
  GObject* object;
};

TEST(GObjectOwner, AdoptTakesOverTheGivenReferenceAndReleasesItOnce) {
  Watched watched;
  {
    // g_object_ref brings the count to 2; adopt keeps that reference instead of adding one, so
    // leaving the scope drops the count back to 1.
    const auto owner = GObjectOwner<GObject>::adopt(G_OBJECT(g_object_ref(watched.object)));
    EXPECT_EQ(references(watched.object), 2u);
    EXPECT_EQ(owner.get(), watched.object);
  }
  EXPECT_EQ(references(watched.object), 1u);
}

TEST(GObjectOwner, AddReferenceAddsOneOfItsOwn) {
  Watched watched;
  {
    const auto owner = GObjectOwner<GObject>::addReference(watched.object);
    EXPECT_EQ(references(watched.object), 2u);
  }
  EXPECT_EQ(references(watched.object), 1u);
}

TEST(GObjectOwner, AddReferenceClaimsAFloatingReference) {
  GInitiallyUnowned* floating = G_INITIALLY_UNOWNED(g_object_new(G_TYPE_INITIALLY_UNOWNED, nullptr));
  ASSERT_TRUE(g_object_is_floating(floating));
  g_object_ref(floating);  // the test's own, to watch the count
  {
    // The floating reference plus the test's own make 2; claiming sinks the floating one rather
    // than adding, so the count stays at 2.
    const auto owner = GObjectOwner<GInitiallyUnowned>::addReference(floating);
    EXPECT_FALSE(g_object_is_floating(floating));
    EXPECT_EQ(references(floating), 2u);
  }
  EXPECT_EQ(references(floating), 1u);
  g_object_unref(floating);
}

TEST(GObjectOwner, MovingHandsTheReferenceOn) {
  Watched watched;
  auto first = GObjectOwner<GObject>::addReference(watched.object);
  auto second = std::move(first);
  EXPECT_FALSE(first);
  EXPECT_EQ(second.get(), watched.object);
  EXPECT_EQ(references(watched.object), 2u);

  GObjectOwner<GObject> third;
  third = std::move(second);
  EXPECT_EQ(references(watched.object), 2u);
  // Assigning an empty owner releases the moved-in reference, dropping the count to 1.
  third = GObjectOwner<GObject>();
  EXPECT_EQ(references(watched.object), 1u);
}

TEST(GObjectOwner, ReleaseGivesTheReferenceAway) {
  Watched watched;
  auto owner = GObjectOwner<GObject>::addReference(watched.object);
  GObject* released = owner.release();
  EXPECT_FALSE(owner);
  EXPECT_EQ(references(watched.object), 2u);
  // After release the owner no longer unrefs, so the test drops the reference itself.
  g_object_unref(released);
}

}  // namespace
}  // namespace quorvin::shell
