// corvane query: the usage and the command itself; the options are parsed in
// QueryOptions.cpp, the plan runs in QueryRun.cpp on the catalogue alone,
// and the records are written in QueryOutput.cpp.
#include "query/Query.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "db/Database.h"
#include "output/Formats.h"
#include "query/QueryOptions.h"
#include "query/QueryOutput.h"
#include "query/QueryPlan.h"
#include "query/QueryRun.h"

namespace query {

namespace {

constexpr const char* kUsage =
         "Usage: corvane query cores [OPTION]...\n"
         "       corvane query materials [OPTION]...\n"
         "Answers the criteria of the selection screens without a terminal. Each\n"
         "criterion narrows the selection in the order given, as the menu criterion\n"
         "of that name does; the records found are printed in view order.\n"
         "\n"
         "Ranges are MIN:MAX in the units of the screens; an empty side keeps what\n"
         "the range editor would show (the kept range of a core criterion, the\n"
         "menu default of a material one, 0 to 999.99 for a dimension), and a value\n"
         "the editor's mask cannot show is refused (Ae, \"##.##\", takes 99.99 at\n"
         "most; a weight, \"###.#\", 999.9). Lists are names as the screens show\n"
         "them, comma-separated, in any letter case.\n"
         "A value follows its option as the next argument or after '=' (--pn=E42);\n"
         "a value that starts with -- is given after '=' (--notes=--).\n"
         "\n"
         "Core criteria:\n"
         "  --pn TEXT              part number contains TEXT (upper-cased)\n"
         "  --notes TEXT           notes contain TEXT (both upper-cased)\n"
         "  --vendor NAMES         vendors, e.g. Phillips,TDK\n"
         "  --type NAMES           material types, e.g. 'MnZn Ferrite'\n"
         "  --form NAMES           form factors, e.g. EE,ETD\n"
         "  --material NAMES       material names, e.g. 3F3,N27; each name is taken\n"
         "                         under every vendor whose list holds it (26 is\n"
         "                         Arnolds, Magnetics and MicroMetals 26)\n"
         "  --lm MIN:MAX           magnetic path length, cm\n"
         "  --ae MIN:MAX           effective area, cm^2\n"
         "  --ve MIN:MAX           volume, cm^3\n"
         "  --al MIN:MAX           inductance factor Al in henries per turn squared\n"
         "                         (H/N^2, not nH: 2000 nH is 2e-6)\n"
         "  --weight MIN:MAX       weight, grams\n"
         "  --dim-a MIN:MAX        dimension A, mm; likewise\n"
         "  --dim-b, --dim-c, --dim-d, --dim-e, --dim-f, --dim-g, --dim-h MIN:MAX\n"
         "                         dimensions B to H, mm\n"
         "  --window-area MIN:MAX  window area, cm^2\n"
         "  --ae-aw MIN:MAX        Ae*Aw product, cm^4\n"
         "  --gapped, --ungapped   notes with or without \"*G\"\n"
         "  --figure N             outline figure N\n"
         "  --match RECORD|PN      \"M- Match a Core\" against core record RECORD, or\n"
         "                         the core with part number PN (any letter case),\n"
         "                         from the whole database again\n"
         "  --tolerance PCT        the match tolerance, 1 to 20 percent (default 10)\n"
         "  --same-type            matches must have the reference's material type\n"
         "\n"
         "Material criteria:\n"
         "  --name TEXT            material name contains TEXT\n"
         "  --vendor NAMES, --type NAMES, --notes TEXT   as for cores\n"
         "  --mu-i, --mu-max MIN:MAX   initial, maximum permeability (no unit)\n"
         "  --bsat, --br MIN:MAX   saturation, residual flux density, gauss\n"
         "  --hc MIN:MAX           coercive force, oersteds\n"
         "  --loss-factor, --df MIN:MAX   relative loss factor, disaccommodation\n"
         "                         factor, in units of 1E-6\n"
         "  --curie MIN:MAX        Curie temperature, deg C\n"
         "  --freq MIN:MAX         both frequency limits inside the range, Hz\n"
         "  --from-cores           the materials of the cores selected by the core\n"
         "                         criteria given before it (\"F- Selected Cores\")\n"
         "\n"
         "Sorting and output:\n"
         "  --sort KEYS            up to four core keys of pn, vendor, type, material,\n"
         "                         form, lm, ae, al, weight, a to h, figure, aw, ae-aw;\n"
         "                         up to two material keys of vendor, type, mu-i, mu-max,\n"
         "                         bsat, br, hc, loss-factor, df, curie (one key sorts\n"
         "                         then by vendor, as the material sort screen does),\n"
         "                         sorted as the sort screens sort; or up to four of\n"
         "                         any JSON field below (ve, bobbin, notes, ...; - for\n"
         "                         _), each ascending, a value not given last\n"
         "  --format csv           a header, then the comma-delimited lines of the file\n"
         "                         output (the default)\n"
         "  --format jsonl         one JSON object a line: \"record\" and every field\n"
         "  --count                the number of records found only\n"
         "  --data DIR             the database directory (default: the current one)\n"
         "  -h, --help             show this help\n"
         "  --                     ends the options\n"
         "\n"
         "Texts are UTF-8, in the arguments and in both outputs (the catalogue\n"
         "holds code page 437: --pn \u00B5 finds a part number with the micro sign).\n"
         "\n"
         "Fields (CSV: the first 19 of cores, 16 of materials; JSON Lines: all, with\n"
         "\"record\" first, and null for a value the screens show as not given):\n"
         "  cores: pn, vendor, type, material, form (texts); figure; ae cm^2;\n"
         "    min_area cm^2; lm cm; al H/N^2; weight g; a to h mm; ve cm^3; notes;\n"
         "    bobbin; dimension_record; al_tol_plus, al_tol_minus % (whole percent);\n"
         "    al_minimum (true: Al is a minimum); window_area cm^2; ae_aw cm^4;\n"
         "    a_tol_plus, a_tol_minus % (likewise b to h; the minus one negative);\n"
         "    a_limit \"max\" or \"min\" (likewise b to h: the dimension is a limit)\n"
         "  materials: vendor, type, material (texts); mu_i, mu_max; bsat G; bsat_h\n"
         "    Oe (the field of bsat); br G; hc Oe; loss_factor 1E-6; df 1E-6;\n"
         "    resistivity ohm-cm; sg (specific gravity); curie deg C; freq_min,\n"
         "    freq_max Hz; mu_i_freq Hz; loss_factor_freq Hz; loss_factor_temp deg C;\n"
         "    notes; curves (the numbers 1 to 10 of the curves it has)\n"
         "\n"
         "Exit status: 0 something found, 1 nothing found, 2 a usage error (or a\n"
         "database or an output that cannot be used).\n";

}  // namespace

const char* QueryUsage() { return kUsage; }

namespace {

// Why an Al range found nothing, when its minimum lies above every stored
// Al: the unit is henries per turn squared (nH would be 1E-9 of it).
std::string AlNote(db::Database& d, float minimum) {
  float largest = 0;
  for (int r = 1; r <= d.coreCount; ++r) {
    db::ReadCore(d, r);
    largest = std::max(largest, d.core.inductanceFactor);
  }
  if (!(minimum > largest)) return "";
  return "corvane query: note: --al is in henries per turn squared (H/N^2); the largest Al stored is " +
         output::CsvNumber(largest) + " H/N^2, below the minimum asked, " + output::CsvNumber(minimum) +
         " (an Al of 2000 nH is --al 2e-6:)\n";
}

}  // namespace

int RunQuery(std::span<const std::string> args, output::Sink& out, std::string& err) {
  const std::string prefix = "corvane query: ";
  // --help counts where an option stands: in place of the mode, or as an
  // option parsed as such. A value that reads "--help" ("--pn --help",
  // "--pn=--help") is a value, missing or given, like any other.
  Plan plan;
  const bool help = !args.empty() && (args[0] == "--help" || args[0] == "-h");
  if (!help) {
    if (auto e = Parse(args, plan)) {
      err = prefix + *e + "\n";
      return 2;
    }
  }
  if (help || plan.help) {
    out.Write(QueryUsage());
    return out.Close() ? 0 : 1;
  }

  auto session = std::make_unique<Session>();
  std::vector<int> records;
  if (auto e = RunPlan(*session, plan, records)) {
    err = prefix + *e + "\n";
    return 2;
  }

  const bool cores = plan.mode == Mode::kCores;
  output::BlockSink block(out);  // the formats write a line at a time
  if (plan.count)
    block.Write(std::to_string(records.size()) + "\n");
  else
    WriteRecords(session->db, cores ? RecordKind::kCores : RecordKind::kMaterials,
                 plan.format == Format::kJsonl ? OutputForm::kJsonl : OutputForm::kCsv, records, block);
  if (!block.Close()) {
    err = prefix + "writing the output failed: " + block.Error() + "\n";
    return 2;
  }
  if (records.empty() && plan.alMinimum) err = AlNote(session->db, *plan.alMinimum);
  return records.empty() ? 1 : 0;
}

int RunQueryOnStandardStreams(std::span<const std::string> args) {
  output::StdoutSink out;
  std::string err;
  const int status = RunQuery(args, out, err);
  std::fputs(err.c_str(), stderr);
  return status;
}

}  // namespace query
