// Interface pieces shared by the menus: panels, buttons, bars, currencies, check boxes, badges and stars.
#pragma once

#include <cairo.h>

namespace artgen {

// Colour index of buttons and medallions: 0 blue, 1 orange, 2 green, 3 red, 4 purple, 5 grey.
enum UiHue { HUE_BLUE, HUE_ORANGE, HUE_GREEN, HUE_RED, HUE_PURPLE, HUE_GREY };

enum PanelStyle {
    PANEL_GLASS,    // dialog body: metal frame around a dark glass well
    PANEL_ROW,      // list row: slim frame, lighter well
    PANEL_TITLE,    // title banner with swept ends
    PANEL_TOPBAR,   // the home scene's top bar strip
    PANEL_NAVBAR,   // the home screen's bottom strip
    PANEL_CAPSULE,  // currency capsule
    PANEL_DIALOG,   // dialog with a header band
    PANEL_TOAST,    // small translucent message box
    PANEL_PEDESTAL, // the hangar's plane pedestal
    PANEL_CELL,     // grid cell
    PANEL_TAB_ON,
    PANEL_TAB_OFF,
};

void paintPanel(cairo_t* cr, double w, double h, int style);
// variant: UiHue.
void paintButton(cairo_t* cr, double w, double h, int hue);
// variant: symbol × 10 + hue (see Symbols.h for the symbol order).
void paintIconButton(cairo_t* cr, double w, double h, int variant);
// variant: symbol alone with its outline, no plate.
void paintSymbolOnly(cairo_t* cr, double w, double h, int symbol);
// variant 0 diamond, 1 coin, 2 energy.
void paintCurrency(cairo_t* cr, double w, double h, int variant);
// variant 0 frame, 1 green fill, 2 yellow fill, 3 red fill, 4 blue fill.
void paintBar(cairo_t* cr, double w, double h, int variant);
// variant 0 empty, 1 ticked.
void paintCheckBox(cairo_t* cr, double w, double h, int variant);
// The tick drawn over a selected quality frame.
void paintFrameTick(cairo_t* cr, double w, double h, int variant);
// variant 0 the red missing mark, 1 the small red notice dot.
void paintBadge(cairo_t* cr, double w, double h, int variant);
// variant 0 gold star, 1 grey star.
void paintStar(cairo_t* cr, double w, double h, int variant);
// An empty equipment slot with the kind's emblem; variant = slot 1 body, 2 armor, 3 wingman, 4 weapon.
void paintSlot(cairo_t* cr, double w, double h, int slot);
// A tap hint: a pointer over a pulse ring.
void paintTapHint(cairo_t* cr, double w, double h, int variant);
// A sparkle on transparent ground.
void paintSparkle(cairo_t* cr, double w, double h, int variant);

} // namespace artgen
