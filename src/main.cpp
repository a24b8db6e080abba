// Unitora: a desktop unit converter.
#include "ui/app/startup.h"

int main(int argc, char** argv) { return unitora::ui::RunUnitora(argc, argv); }
