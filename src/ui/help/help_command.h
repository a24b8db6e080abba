#pragma once
// What the Help menu asks of the help layer.

namespace unitora::ui {

enum class HelpCommand { Contents, PartialKey, HelpOnHelp };

} // namespace unitora::ui
