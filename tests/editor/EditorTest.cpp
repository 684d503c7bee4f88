#include "editor/Editor.h"

#include "core/Forms.h"

#include <gtest/gtest.h>

namespace canterel {
namespace {

TEST(Editor, OpenWhileLoaded) {
    EXPECT_FALSE(EditorOpen);
    form<Editor>();
    EXPECT_TRUE(EditorOpen);
    EXPECT_TRUE(isLoaded<Editor>());
    unload<Editor>();
    EXPECT_FALSE(EditorOpen);
}

} // namespace
} // namespace canterel
