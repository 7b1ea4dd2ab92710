/*
 * Builds one object of each screen class and hands them over as owning pointers to the common base
 * rt::Form. Program's constructor calls this in its body, when the runtime member already exists,
 * because the Screen base class takes its runtime from the program passed in.
 */
#include "app/registry.h"

#include "app/program.h"
#include "screens/entry/form1.h"
#include "screens/entry/form2.h"
#include "screens/entry/form4.h"
#include "screens/entry/form5.h"
#include "screens/extras/calc.h"
#include "screens/extras/drvspase.h"
#include "screens/extras/save.h"
#include "screens/extras/save2.h"
#include "screens/extras/scand.h"
#include "screens/format/form3.h"
#include "screens/format/format.h"
#include "screens/format/formlast.h"
#include "screens/format/titri.h"

namespace app {

std::vector<std::unique_ptr<rt::Form>> createAll(Program& program) {
    // The list reaches the program's screens_ member once this function returns; while the
    // constructors below run, that member is still empty.
    std::vector<std::unique_ptr<rt::Form>> all;
    all.push_back(std::make_unique<screens::Form4>(program));
    all.push_back(std::make_unique<screens::Form1>(program));
    all.push_back(std::make_unique<screens::Form2>(program));
    all.push_back(std::make_unique<screens::Form5>(program));
    all.push_back(std::make_unique<screens::Form3>(program));
    all.push_back(std::make_unique<screens::format>(program));
    all.push_back(std::make_unique<screens::titri>(program));
    all.push_back(std::make_unique<screens::Formlast>(program));
    all.push_back(std::make_unique<screens::save>(program));
    all.push_back(std::make_unique<screens::save2>(program));
    all.push_back(std::make_unique<screens::drvspase>(program));
    all.push_back(std::make_unique<screens::calc>(program));
    all.push_back(std::make_unique<screens::scand>(program));
    return all;
}

}  // namespace app
