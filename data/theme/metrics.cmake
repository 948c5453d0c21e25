# Geometry and colours of the shipped theme. face.xml and every picture are generated
# from these values, so the layout and the images cannot drift apart.

# Main window (image/screen1.png)
set(SCREEN_W 860)
set(SCREEN_H 620)

# Title bar: dark band with the logo, the product name and the window buttons.
set(TITLE_H 36)
set(LOGO_X 12)
set(LOGO_Y 10)
set(CLOSE_OFFSET -8)
set(TITLEBTN_W 30)
set(TITLEBTN_H 16)

# Menu band: titles are drawn from the top of the strip, so the strip starts where the
# text should start and is at least as tall as the menu font.
set(MENUBAND_Y 36)
set(MENUBAND_H 32)
set(MENU_X 10)
set(MENU_Y 42)
set(MENU_H 22)

# Tool band
set(TOOLBAND_H 44)
set(TOOL_Y 74)
set(TOOL_H 32)
set(TOOL_FIRST_X 12)
set(TOOL_GAP 6)
set(TOOL_FONT_BOLD 0)
set(TOOL_FONT_PT 10)
# Tool button images: left cap holds the icon, the label starts where the cap ends.
set(TOOLBTN_LEFT 32)
set(TOOLBTN_CENTER 4)
set(TOOLBTN_RIGHT 12)

# File list area
set(LIST_X 12)
set(LIST_Y 124)
set(LIST_W 836)
set(LIST_H 358)
set(GUIDE_X 40)
set(GUIDE_Y 36)
set(GUIDE_TITLE_PT 14)
set(GUIDE_CONTENT_PT 10)

# Output band
set(OUT_Y 494)
set(CAPTION_X 16)
set(CAPTION_Y 14)
set(START_Y 60)
set(TEXTCTRL_H 34)

# Text buttons (Browse, Open, OK): small; Start and Stop: big.
set(SMALL_H 34)
set(SMALL_CAP 12)
set(SMALL_CENTER 4)
set(SMALL_TEXT_Y 8)
set(BIG_H 48)
set(BIG_CAP 20)
set(BIG_CENTER 4)
set(BIG_TEXT_Y 7)

# About box (image/base/background.png)
set(ABOUT_W 500)
set(ABOUT_H 280)
set(ABOUT_HEADER_H 28)

# Colours
set(C_TITLE "#27303c")
set(C_TITLE_TEXT_RGB 240 243 247)
set(C_BAND "#ffffff")
set(C_BODY "#f4f5f7")
set(C_LINE "#e1e4e9")
set(C_LIST_BORDER "#d5d9df")
set(C_TEXT "#1f2633")
set(C_TEXT_RGB 31 38 51)
set(C_MENU_CURRENT_RGB 185 108 0)
set(C_GUIDE_RGB 88 98 112)
set(C_ICON "#3b4452")
set(C_ACCENT "#fc9c00")
set(C_ACCENT_DARK "#d98400")
set(C_ACCENT_TINT "#fff4e2")
set(C_ACCENT_TINT2 "#ffe4b5")
set(C_ACCENT_LABEL_RGB 36 24 0)
