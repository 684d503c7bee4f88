#pragma once

#include <functional>

namespace canterel::platform {

// fontconfig reads its configuration and its font caches at its first use, which takes longer
// than anything else before the first window. BeginFontConfigLoad starts that load on a thread of
// its own (once; later calls do nothing). Whoever may be the first user of fonts calls
// WaitFontConfigLoad first, which returns when the load and the step after it are done (at once
// when no load was begun): a thread that finds no configuration loaded loads a whole one of its
// own, even while another thread is loading one.
void BeginFontConfigLoad();
void WaitFontConfigLoad();

// Runs `step` on the load's thread when the load is done (the toolkit's own font list, made
// there, is then ready for the first user as well). A step given after the first wait, or a
// second step, is not run.
void AfterFontConfigLoad(std::function<void()> step);

} // namespace canterel::platform
