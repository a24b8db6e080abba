// Unitora: a desktop unit converter.
#include "startup.h"

int main(int argc, char** argv)
{
    return unitora::ui::RunUnitora(argc, argv);
}
