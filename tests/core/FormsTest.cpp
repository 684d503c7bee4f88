/*
 * Checks that form<T>() hands out one window per type and that isLoaded, IsFormLoaded, unload and
 * UnloadAllForms agree on whether it is there; loaded windows outlive a test, so each test ends
 * with none loaded.
 */
#include "ui/Forms.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

namespace canterel {
namespace {

class SampleWindow : public QWidget {};
class OtherWindow : public QWidget {};

TEST(Forms, LoadedByIdentity) {
    EXPECT_FALSE(isLoaded<SampleWindow>());
    SampleWindow& window = form<SampleWindow>();
    EXPECT_TRUE(isLoaded<SampleWindow>());
    EXPECT_EQ(&form<SampleWindow>(), &window);
    EXPECT_TRUE(IsFormLoaded(&window));
    // Same type as the loaded window but not made by form(), so IsFormLoaded has to tell them
    // apart by address.
    SampleWindow stranger;
    EXPECT_FALSE(IsFormLoaded(&stranger));
    EXPECT_FALSE(isLoaded<OtherWindow>());
    unload<SampleWindow>();
    EXPECT_FALSE(isLoaded<SampleWindow>());
    EXPECT_FALSE(IsFormLoaded(&window));
}

TEST(Forms, ClosingWithDeleteOnCloseUnloads) {
    OtherWindow& window = form<OtherWindow>();
    window.setAttribute(Qt::WA_DeleteOnClose);
    window.show();
    const QWidget* address = &window;
    window.close();
    // close() only posts the deletion of a WA_DeleteOnClose widget. Sending the DeferredDelete
    // events here carries it out; until then the window would still count as loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<OtherWindow>());
    EXPECT_FALSE(IsFormLoaded(address));
}

TEST(Forms, UnloadAllFormsLeavesNoWindow) {
    SampleWindow& first = form<SampleWindow>();
    form<OtherWindow>();
    unload<SampleWindow>();
    form<SampleWindow>(); // loaded again after the other
    UnloadAllForms();
    EXPECT_FALSE(isLoaded<SampleWindow>());
    EXPECT_FALSE(isLoaded<OtherWindow>());
    EXPECT_FALSE(IsFormLoaded(&first));
    UnloadAllForms(); // nothing left to unload
}

} // namespace
} // namespace canterel
