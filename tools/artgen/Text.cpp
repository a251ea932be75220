/*
 * Sets text through cairo's own text calls. Font and size live on the context, so selectFont has
 * to run before text is measured or drawn. Fancy text becomes a glyph path, so that one shape can
 * be both outlined and filled; plain text is shown directly.
 */
#include "Text.h"

#include <string>

namespace artgen {

void selectFont(cairo_t* cr, double size, Weight weight) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           weight == Weight::Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

cairo_text_extents_t measureText(cairo_t* cr, std::string_view text) {
    // A string_view need not end in a zero byte, which cairo needs, hence the copy.
    const std::string s(text);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    return e;
}

void drawFancyText(cairo_t* cr, std::string_view text, double cx, double baseline, Stops fill,
                   double outlineWidth, Color outline) {
    const std::string s(text);
    const cairo_text_extents_t e = measureText(cr, text);
    saved(cr, [&] {
        cairo_new_path(cr);
        // Centres by advance, not by ink: with cx 100 and an advance of 80, the text starts at 60.
        cairo_move_to(cr, cx - e.x_advance / 2, baseline);
        cairo_text_path(cr, s.c_str());
        setColor(cr, outline);
        // A stroke straddles its path and the later fill hides the inner half, so doubling leaves
        // outlineWidth visible outside.
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        linearSource(cr, 0, baseline + e.y_bearing, 0, baseline + e.y_bearing + e.height, fill);
        cairo_fill(cr);
    });
}

void drawPlainText(cairo_t* cr, std::string_view text, double x, double baseline, Color c) {
    const std::string s(text);
    saved(cr, [&] {
        cairo_move_to(cr, x, baseline);
        setColor(cr, c);
        cairo_show_text(cr, s.c_str());
    });
}

} // namespace artgen
