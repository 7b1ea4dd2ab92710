// The Qt widgets that show a screen and its controls, one file per kind.
#pragma once

#include "runtime/qt/binding.h"
#include "runtime/qt/form_window.h"
#include "runtime/qt/frame.h"
#include "runtime/qt/graphics.h"
#include "runtime/qt/label.h"
#include "runtime/qt/option_button.h"
#include "runtime/qt/push_button.h"
