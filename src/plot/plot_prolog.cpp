// The PostScript prolog of a plot file.
#include "plot/plot_prolog.h"

#include <string>

#include "plot/plot_writer.h"

namespace {

// Writes the head of a plot file, which the PostScript interpreter runs before any drawing. The
// table saves the graphics state, scales the unit to 1/300 inch, the unit of page_units, and
// defines the short operators used by the path and pen code. Some of its lines act at once instead
// of defining something: they measure the clip area and clip to it. write_prolog sends the table
// in order, because later lines use earlier names, then calls one orientation procedure and sets
// the starting line state.
constexpr int PROLOG_LINE_COUNT = 141;

// The procedure definitions at the head of every plot file. Lines 72 to 75
// (indices 71 to 74) go through the compressing writer; the last of them is
// handed over with two leading spaces.
constexpr const char* PROLOG[PROLOG_LINE_COUNT] = {
    "%!",
    "gsave",
    "initgraphics",
    "72 300 div dup scale",
    "/Times-Roman findfont 62.5 scalefont setfont",
    "/Gs {gsave} def",
    "/Gr {grestore} def",
    "/t  {translate} def",
    "/sc {scale} def",
    "/n  {newpath} def",
    "/c  {closepath} def",
    "/s  {stroke} def",
    "/f  {fill} def",
    "/r  {rotate} def",
    "/g  {setgray} def",
    "/hsb  {sethsbcolor} def",
    "/w  {setlinewidth} def",
    "/cp {currentpoint} def",
    "/d  {setdash} def",
    "/m  {moveto} def",
    "/mr {rmoveto} def",
    "/l  {lineto} def",
    "/lr {rlineto} def",
    "/lc {setlinecap} def",
    "/tan {dup sin exch cos div} def",
    "/gtsize",
    "  {/gtsl exch def /gts exch def",
    "   /gth exch 1.5 mul def /gtw exch 1.5 mul def",
    "   findfont",
    "    [gtw 0 gth gtsl tan mul gth 0 0]",
    "   makefont setfont} def",
    "/gtext {Gs n hsb L0",
    "  /gtsl exch def /gts exch def",
    "  /gth exch def /gtw exch def",
    "  /texto exch def /lon texto length def",
    "  /sizetotal",
    "    lon gtw mul lon 1 sub gts mul add def",
    "  lon 1 gt",
    "    {/massp sizetotal texto stringwidth pop sub",
    "      lon 1 sub div def}",
    "    {/massp 0 def}",
    "  ifelse",
    "  t r 0 0 m massp 0 texto ashow",
    "  Gr} def",
    "/gtextL {Gs n hsb L0",
    "  /gtsl exch def /gts exch def",
    "  /gth exch def /gtw exch def",
    "  /texto exch def /lon texto length def",
    "  t r 0 0 m gts 0 texto ashow",
    "  Gr} def",
    "/gtextR {Gs n hsb L0",
    "  /gtsl exch def /gts exch def",
    "  /gth exch def /gtw exch def",
    "  /texto exch def /lon texto length def",
    "  /displ",
    "    texto stringwidth pop",
    "    lon 1 sub gts mul add neg def",
    "  t r 0 0 m displ 0 mr gts 0 texto ashow",
    "  Gr} def",
    "/gtextC {Gs n hsb L0",
    "  /gtsl exch def /gts exch def",
    "  /gth exch def /gtw exch def",
    "  /texto exch def /lon texto length def",
    "  /displ",
    "    texto stringwidth pop",
    "    lon 1 sub gts mul add neg 2 div def",
    "  t r 0 0 m displ 0 mr gts 0 texto ashow",
    "  Gr} def",
    "clippath pathbbox",
    " /TM exch def /RM exch def",
    " /BM exch def /LM exch def",
    "/RM RM LM sub def /TM TM BM sub def",
    "n LM BM m RM BM l RM TM l LM TM l c clip",
    "/portrait {LM BM t",
    "/LM 0 def /BM 0 def n} def",
    "/landscape",
    " {RM BM t 90 r /LM RM def /RM TM def",
    "  /TM LM def /LM 0 def /BM 0 def} def",
    "/circlepath",
    " {/radio exch def 0 0 radio 0 360 arc c} def",
    "/squarepath",
    " {dup /semilado exch def 2 mul /lado exch def",
    " semilado dup m 0 lado neg lr",
    " lado neg 0 lr 0 lado lr c} def",
    "/pluspath",
    " {dup /semilado exch def 2 mul /lado exch def",
    " 0 semilado m 0 lado neg lr",
    " semilado dup mr lado neg 0 lr} def",
    "/makecircle",
    " {n 3 1 roll t circlepath s} def",
    "/makecirclefill",
    " {n 3 1 roll t circlepath Gs 0 g f Gr s} def",
    "/makesquare",
    " {n 4 2 roll t r squarepath s} def",
    "/makesquarefill",
    " {n 4 2 roll t r squarepath Gs 0 g f Gr s} def",
    "/makeplus",
    " {n 4 2 roll t r pluspath s} def",
    "/markersize 8 def",
    "/point",
    " {Gs 1 w markersize 4 div makecirclefill Gr} def",
    "/bullet",
    " {Gs 1 w markersize makecirclefill Gr} def",
    "/zero",
    " {Gs 1 w markersize makecircle Gr} def",
    "/square",
    " {Gs 1 w markersize  0 makesquare Gr} def",
    "/squaref",
    " {Gs 1 w markersize  0 makesquarefill Gr} def",
    "/diamond",
    " {Gs 1 w markersize 45 makesquare Gr} def",
    "/diamondf",
    " {Gs 1 w markersize 45 makesquarefill Gr} def",
    "/squarep",
    " {Gs 1 w markersize 4 div makecirclefill ",
    " 0 0 markersize 0 makesquare Gr} def",
    "/plus",
    " {Gs 3 w markersize 1.5 div  0 makeplus Gr} def",
    "/cross",
    " {Gs 3 w markersize          0 makeplus Gr} def",
    "/ex",
    " {Gs 3 w markersize         45 makeplus Gr} def",
    "/M0  {point}    def",
    "/M1  {plus}     def",
    "/M2  {cross}    def",
    "/M3  {bullet}   def",
    "/M4  {zero}     def",
    "/M5  {ex}       def",
    "/M6  {square}   def",
    "/M7  {diamond}  def",
    "/M8  {squarep}  def",
    "/M9  {diamondf} def",
    "/M10 {squaref}  def",
    "/L0 {[] 0 d} def",
    "/L1 {[16 8] 0 d} def",
    "/L2 {[48 8 12 8] 0 d} def",
    "/L3 {[32 12] 0 d} def",
    "/L4 {[48 16] 0 d} def",
    "/L5 {[48 8 8 8 8 8 8 8] 0 d} def",
    "/L6 {[64 16 32 16] 0 d} def",
    "/L7 {[32 32] 0 d} def",
};

// Zero-based and inclusive, so 71 to 74 covers four strings: the width and height of the clip
// area, the clip path, and the two lines of the portrait procedure. Adding or removing a string
// before them shifts the range, and both constants must follow.
constexpr int FIRST_COMPRESSED = 71;
constexpr int LAST_COMPRESSED = 74;

}  // namespace

void write_prolog(bool landscape) {
    // The count must match the table. Too small a count does not compile, while too large a one
    // leaves null pointers at the end, which this loop would pass on.
    for (int i = 0; i < PROLOG_LINE_COUNT; ++i) {
        if (i < FIRST_COMPRESSED || i > LAST_COMPRESSED) {
            write_plain_line(PROLOG[i]);
        } else if (i == LAST_COMPRESSED) {
            // This string is the second line of the portrait procedure, whose first line was sent
            // in the step before.
            write_compressed_line(std::string("  ") + PROLOG[i]);
        } else {
            write_compressed_line(PROLOG[i]);
        }
    }
    // Can only follow the table, which defines both procedures and the margins they use. portrait
    // moves the origin to the lower left corner of the clip area. landscape shifts it right by the
    // width RM and up by BM, turns the axes by 90 degrees so that x runs up the page, and swaps
    // the extents, with LM as the temporary: a width of 2400 and a height of 3200 become RM = 3200
    // and TM = 2400.
    write_plain_line(landscape ? "landscape" : "portrait");
    // Round caps hold until the pen code writes its own lc line.
    write_plain_line("1 lc");
    write_plain_line("1 setlinejoin");
    // Matters only where mitred joins are in force: a limit of 2 bevels corners sharper than 60
    // degrees, as 1 / sin(30) = 2.
    write_plain_line("2 setmiterlimit");
    // Leaves an empty path with no current point, so a move has to be written before the first
    // line; plot_stroke writes one after its stroke.
    write_plain_line("n");
}
