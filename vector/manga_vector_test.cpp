#include "vector/manga_vector.h"

#include <gtest/gtest.h>

#include <memory>

#include "image/class_array.h"

using namespace tavu;

// A vector layer's object array: 1024 objects, each with its own fills, created through the
// default constructor and destroyed with the array (the leak checker sees anything left behind).
TEST(MangaVector, LayerArrayRefusesTheObjectBeyondItsCapacity) {
    auto objects = std::make_unique<class_array2<CMangaVector, 1024>>();
    for (int i = 0; i < 1024; ++i) {
        int32_t index = -1;
        CMangaVector* v = objects->items.AddNew(&index);
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(index, i);
        v->fills.fills.AddNew(nullptr);
        v->points.resize(3);
    }
    int32_t index = -1;
    EXPECT_EQ(objects->items.AddNew(&index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(objects->items.count, 1024);
    objects->items.Clear();
    EXPECT_EQ(objects->items.count, 0);
}
