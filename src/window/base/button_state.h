// The visual state of the image and text push buttons.
#pragma once

enum ButtonState {
  BUTTON_NORMAL = 0,
  BUTTON_CURRENT = 1,
  BUTTON_PRESSED = 2,
  BUTTON_RELEASED = 3,
  BUTTON_EXITED = 4,
  BUTTON_DISABLED = 6,
};
