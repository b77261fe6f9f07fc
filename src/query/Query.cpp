// corvane query: the usage and the command itself; the options are parsed in
// QueryOptions.cpp, the plan runs in QueryRun.cpp on the catalogue alone,
// and the records are written in QueryOutput.cpp.
#include "query/Query.h"

#include <memory>
#include <vector>

#include "query/QueryOptions.h"
#include "query/QueryOutput.h"
#include "query/QueryPlan.h"
#include "query/QueryRun.h"

namespace query {

const char* QueryUsage() {
  return "Usage: corvane query cores [OPTION]...\n"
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
         "  --al MIN:MAX           inductance factor, H / (1 turn)^2\n"
         "  --weight MIN:MAX       weight, grams\n"
         "  --dim-a MIN:MAX        dimension A, mm; likewise\n"
         "  --dim-b, --dim-c, --dim-d, --dim-e, --dim-f, --dim-g, --dim-h MIN:MAX\n"
         "                         dimensions B to H, mm\n"
         "  --window-area MIN:MAX  window area, cm^2\n"
         "  --ae-aw MIN:MAX        Ae*Aw product, cm^4\n"
         "  --gapped, --ungapped   notes with or without \"*G\"\n"
         "  --figure N             outline figure N\n"
         "  --match RECORD         \"M- Match a Core\" against core record RECORD,\n"
         "                         from the whole database again\n"
         "  --tolerance PCT        the match tolerance, 1 to 20 percent (default 10)\n"
         "  --same-type            matches must have the reference's material type\n"
         "\n"
         "Material criteria:\n"
         "  --name TEXT            material name contains TEXT\n"
         "  --vendor NAMES, --type NAMES, --notes TEXT   as for cores\n"
         "  --mu-i, --mu-max, --bsat, --br, --hc, --loss-factor, --df, --curie MIN:MAX\n"
         "  --freq MIN:MAX         both frequency limits inside the range, Hz\n"
         "  --from-cores           the materials of the cores selected by the core\n"
         "                         criteria given before it (\"F- Selected Cores\")\n"
         "\n"
         "Sorting and output:\n"
         "  --sort KEYS            up to four core keys of pn, vendor, type, material,\n"
         "                         form, lm, ae, al, weight, a to h, figure, aw, ae-aw;\n"
         "                         up to two material keys of vendor, type, mu-i, mu-max,\n"
         "                         bsat, br, hc, loss-factor, df, curie (one key sorts\n"
         "                         then by vendor, as the material sort screen does)\n"
         "  --format csv           a header, then the comma-delimited lines of the file\n"
         "                         output (the default)\n"
         "  --format jsonl         one JSON object a line: \"record\" and every field\n"
         "  --count                the number of records found only\n"
         "  --data DIR             the database directory (default: the current one)\n"
         "  --help                 show this help\n"
         "\n"
         "Exit status: 0 something found, 1 nothing found, 2 a usage error (or a\n"
         "database or an output that cannot be used).\n";
}

int RunQuery(std::span<const std::string> args, output::Sink& out, std::string& err) {
  const std::string prefix = "corvane query: ";
  // --help counts where an option stands: in place of the mode, or as an
  // option parsed as such. A value that reads "--help" ("--pn --help",
  // "--pn=--help") is a value, missing or given, like any other.
  Plan plan;
  const bool help = !args.empty() && args[0] == "--help";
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
  BlockSink block(out);  // the formats write a line at a time
  if (plan.count)
    block.Write(std::to_string(records.size()) + "\n");
  else
    WriteRecords(session->db, cores ? RecordKind::kCores : RecordKind::kMaterials,
                 plan.format == Format::kJsonl ? OutputForm::kJsonl : OutputForm::kCsv, records, block);
  if (!block.Close()) {
    err = prefix + "writing the output failed: " + block.Error() + "\n";
    return 2;
  }
  return records.empty() ? 1 : 0;
}

}  // namespace query
