// The core and material formats.
#include "output/Formats.h"

#include <algorithm>

#include "catalogue/CoreValues.h"
#include "catalogue/Values.h"
#include "output/CsvNumbers.h"
#include "text/FormatMask.h"
#include "text/Text.h"

namespace output {

namespace {

using catalogue::MaskedOrBlank;
using catalogue::MaskedValue;
using text::FitText;
using text::FormatMask;

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

bool Line(Sink& sink, std::string text) {
  text += kLineEnd;
  return sink.Write(text);
}

float Lm(const db::CoreRecord& c) { return static_cast<float>(c.pathLength) / 100.0f; }
float Ae(const db::CoreRecord& c) { return static_cast<float>(c.effectiveArea) / 1000.0f; }
float MinArea(const db::CoreRecord& c) { return static_cast<float>(c.minimumArea) / 1000.0f; }
float Ve(const db::CoreRecord& c) { return static_cast<float>(c.effectiveVolume) / 100.0f; }

std::string Rule() { return std::string(130, '='); }

}  // namespace

std::string CsvText(std::string_view text) {
  std::string out;
  AppendCsvText(out, text);
  return out;
}

void AppendCsvText(std::string& out, std::string_view text) {
  out += '"';
  for (char ch : text) {
    if (ch == '"') out += '"';
    out += ch;
  }
  out += '"';
}

std::string CsvNumber(double value) {
  std::string text = text::NumberText(value);
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  return text;
}

void AppendScaledNumber(std::string& out, int32_t value, int decimals) {
  char text[kCsvNumberRoom];
  out.append(text, static_cast<size_t>(WriteScaledNumber(text, value, decimals) - text));
}

void AppendDimensionMm(std::string& out, int16_t stored) {
  // Positive: thousandths of a millimetre; negative: hundredths, the sign
  // being the mark of the scale (see db::DimensionMm).
  if (stored < 0)
    AppendScaledNumber(out, -static_cast<int32_t>(stored), 2);
  else
    AppendScaledNumber(out, stored, 3);
}

void AppendWeightGrams(std::string& out, int16_t stored) {
  if (stored < 0)
    AppendScaledNumber(out, -static_cast<int32_t>(stored), 1);
  else
    AppendScaledNumber(out, stored, 2);
}

// ---- cores --------------------------------------------------------------

bool CoreBrowseHeader(Sink& sink) {
  std::string head = "Vendor         Ae-cm^2 min-Ae  Lm-cm     H/N^2 form Material      Wt   dim A";
  for (const char* d : {"dim B", "dim C", "dim D", "dim E", "dim F", "dim G", "dim H", "Fig"})
    head += std::string("  ") + d;
  return Line(sink, head) && Line(sink, Rule());
}

bool CoreBrowseEntry(Sink& sink, const CoreForOutput& c) {
  const db::CoreRecord& r = c.core;
  std::string line = FormatMask("\\           \\ ###.### ###.### ###.### #.###^^^^ \\ \\ \\  \\ \\   \\ ",
                                {c.vendorName, Ae(r), MinArea(r), Lm(r), r.inductanceFactor, c.formName,
                                 c.typeName, c.materialName});
  const float grams = db::WeightGrams(r.weight);
  line += grams > 999.0f ? FormatMask("####.# ", grams) : grams > 0.01f ? FormatMask("###.## ", grams) : Blanks(7);
  for (int16_t stored : c.dims.dim) {
    const float mm = db::DimensionMm(stored);
    line += mm == 0.0f ? Blanks(7) : FormatMask("###.## ", mm);
  }
  line += FormatMask(" ##", r.figureNumber);
  return Line(sink, c.partNumber) && Line(sink, line);
}

bool CoreDetailEntry(Sink& sink, const CoreForOutput& c) {
  const db::CoreRecord& r = c.core;
  auto tol = [&](int k) {
    const size_t i = static_cast<size_t>(k);
    return catalogue::ToleranceText(c.dims.dim[i], c.dims.tolPlus[i], c.dims.tolMinus[i]);
  };
  std::string text(kLineEnd);
  text += "Mfg" + Blanks(2) + FitText(c.vendorName, 18) + Blanks(4) + "pn" + Blanks(2) + c.partNumber;
  text += kLineEnd;
  text += FitText(c.typeName + ", " + c.materialName, 26) + " Form " + c.formName + Blanks(8) + "Figure" +
          text::NumberText(r.figureNumber);
  if (r.bobbinNumber > 0) text += Blanks(8) + "Bobbin" + text::NumberText(r.bobbinNumber);
  text += kLineEnd;
  if (c.notes.size() > 72)
    text += "Notes: " + c.notes.substr(0, 72) + std::string(kLineEnd) + Blanks(7) + c.notes.substr(72);
  else
    text += "Notes: " + c.notes;
  text += kLineEnd;
  text += FormatMask("Lm    ###.##", Lm(r)) + Blanks(4) + "cm" + Blanks(7) + "Dimension(mm)  Tol(%)" + Blanks(3) +
          "Dimension(mm)  Tol(%)";
  text += kLineEnd;
  text += FormatMask("Ae    ###.###", Ae(r)) + Blanks(3) + "cm^2" + Blanks(7) + "A " + tol(0) + Blanks(4) + "E " +
          tol(4);
  text += kLineEnd;
  text += r.minimumArea > 0 ? FormatMask("Area  ###.###", MinArea(r)) + Blanks(3) + "cm^2 mn" : Blanks(23);
  text += Blanks(4) + "B " + tol(1) + Blanks(4) + "F " + tol(5);
  text += kLineEnd;
  text += FormatMask("Ve    ###.##", Ve(r)) + Blanks(4) + "cm^3" + Blanks(7) + "C " + tol(2) + Blanks(4) + "G " +
          tol(6);
  text += kLineEnd;
  text += r.weight >= 0 ? FormatMask("Wt    ###.##", static_cast<float>(r.weight) / 100.0f)
                        : FormatMask("Wt    ####.#", static_cast<float>(r.weight) / -10.0f);
  text += Blanks(4) + "grams" + Blanks(6) + "D " + tol(3) + Blanks(4) + "H " + tol(7);
  text += kLineEnd;
  text += r.inductanceFactor < 1e-11f ? Blanks(9)
                                      : FormatMask("Al  #.###^^^^", r.inductanceFactor) + Blanks(2) + " H / N^2";
  text += kLineEnd;
  return sink.Write(text);
}

void AppendCoreCsvLine(std::string& out, const CoreForOutput& c) {
  const db::CoreRecord& r = c.core;
  for (const std::string* text : {&c.partNumber, &c.vendorName, &c.typeName, &c.materialName, &c.formName}) {
    if (text != &c.partNumber) out += ',';
    AppendCsvText(out, *text);
  }
  // The stored values are scaled integers: their texts come from the
  // integers themselves. Al alone is a single-precision number (with an
  // exact path of its own, CsvNumbers.h).
  out += ',';
  AppendScaledNumber(out, r.figureNumber & 0xFF, 0);
  out += ',';
  AppendScaledNumber(out, r.effectiveArea, 3);
  out += ',';
  AppendScaledNumber(out, r.minimumArea, 3);
  out += ',';
  AppendScaledNumber(out, r.pathLength, 2);
  out += ',';
  char al[kCsvNumberRoom];
  out.append(al, static_cast<size_t>(WriteSingleNumber(al, r.inductanceFactor) - al));
  out += ',';
  AppendWeightGrams(out, r.weight);
  for (int16_t stored : c.dims.dim) {
    out += ',';
    AppendDimensionMm(out, stored);
  }
  out += kLineEnd;
}

bool CoreCsvLine(Sink& sink, const CoreForOutput& c) {
  std::string line;
  line.reserve(160);
  AppendCoreCsvLine(line, c);
  return sink.Write(line);
}

// ---- materials ----------------------------------------------------------

bool MaterialBrowseHeader(Sink& sink) {
  const std::string head = "In.Perm  Mx.Perm  Bsat @  H" + Blanks(3) + "B-res" + Blanks(5) + "Hc" + Blanks(4) +
                           "Loss @  Freq" + Blanks(5) + "DF" + Blanks(4) + "Resis." + Blanks(4) + "S.G." +
                           Blanks(2) + "Curie" + Blanks(5) + "min Freq max";
  return Line(sink, head) && Line(sink, Rule());
}

bool MaterialBrowseEntry(Sink& sink, const MaterialForOutput& mo) {
  const db::MaterialRecord& m = mo.material;
  const std::string first = FitText(mo.vendorName, 11) + " " + FitText(mo.typeName, 5) + " " +
                            FitText(mo.materialName, 5);
  const float loss = m.relativeLossFactor;
  const std::string lossText =
      !(loss > 0.01f) ? Blanks(5) : loss < 1000.0f ? FormatMask("###.#", loss) : FormatMask(" ####", loss);
  auto frequency = [](float hz) { return catalogue::FrequencyOrBlank(hz, catalogue::kPrintFrequencyFloor); };
  const std::string sep = Blanks(2);
  const std::string second =
      MaskedValue("######", m.initialPermeability) + sep +
      MaskedOrBlank(m.maximumPermeability > 0.001f, "######", m.maximumPermeability) + sep +
      MaskedValue("######", m.saturationFluxDensity) + sep +
      MaskedOrBlank(m.saturationFieldStrength > 0.001f, "###", m.saturationFieldStrength) + sep +
      MaskedOrBlank(m.residualFluxDensity > 0.001f, "######", m.residualFluxDensity) + sep +
      MaskedOrBlank(m.coerciveForce > 0.001f, "###.##", m.coerciveForce) + sep + lossText + sep +
      MaskedOrBlank(m.lossFactorFreq != 0.0f, "#.#^^^^", m.lossFactorFreq) + sep +
      MaskedOrBlank(m.disaccommodationFactor != 0.0f, "###.#", m.disaccommodationFactor) + sep +
      MaskedOrBlank(m.volumeResistivity != 0.0f, "#.##^^^^", m.volumeResistivity) + sep +
      MaskedOrBlank(m.specificGravity != 0.0f, "##.##", m.specificGravity) + Blanks(3) +
      MaskedValue("###", m.curieTemperature) + Blanks(4) + frequency(m.frequencyMin) + sep +
      frequency(m.frequencyMax);
  return Line(sink, first) && Line(sink, second);
}

bool MaterialDetailEntry(Sink& sink, const MaterialForOutput& mo) {
  const db::MaterialRecord& m = mo.material;
  std::string t(kLineEnd);
  auto end = [&] { t += kLineEnd; };
  t += mo.vendorName + " , " + mo.typeName + ", material " + mo.materialName;
  end();
  t += "Initial permeability" + Blanks(3) + FormatMask("######", m.initialPermeability);
  if (m.initialPermeabilityFreq != 0.0f)
    t += Blanks(2) + "@" + FormatMask("#.###^^^^", m.initialPermeabilityFreq) + Blanks(2) + "Hz";
  end();
  t += "Maximum permeability";
  if (m.maximumPermeability != 0.0f) t += Blanks(3) + FormatMask("######", m.maximumPermeability);
  end();
  t += "Saturation Flux Dens   " + FormatMask("######", m.saturationFluxDensity) + Blanks(2) + "Gauss";
  if (m.saturationFieldStrength != 0.0f)
    t += Blanks(2) + "@" + FormatMask("####", m.saturationFieldStrength) + Blanks(2) + "Oersteds";
  end();
  t += "Residual Flux density";
  if (m.residualFluxDensity != 0.0f) t += Blanks(2) + FormatMask("######", m.residualFluxDensity) + Blanks(2) + "Gauss";
  end();
  t += "Coercive Force";
  if (m.coerciveForce > 0.01f) t += Blanks(9) + FormatMask("###.##", m.coerciveForce) + Blanks(2) + "Oersteds max";
  end();
  t += "Relative loss factor";
  if (m.relativeLossFactor > 0.01f) {
    t += Blanks(4) + FormatMask("###.#", m.relativeLossFactor) + Blanks(2) + "times 1E-6";
    if (m.lossFactorFreq != 0.0f) t += Blanks(2) + "@ " + FormatMask("#.###^^^^", m.lossFactorFreq) + " Hz";
    if (m.lossFactorTemp != 0) t += Blanks(2) + "@ " + FormatMask("###", m.lossFactorTemp) + Blanks(2) + "deg-C";
  }
  end();
  t += "Disaccommodation factor";
  if (m.disaccommodationFactor != 0.0f)
    t += Blanks(2) + FormatMask("###.#", m.disaccommodationFactor) + Blanks(2) + "times 1E-6";
  end();
  t += "Hysteresis material";
  end();
  t += Blanks(4) + "constant";
  end();
  t += "Volume Resistivity";
  if (m.volumeResistivity != 0.0f) t += Blanks(3) + FormatMask("#.#^^^^", m.volumeResistivity) + " Ohm-cm";
  end();
  t += "Specific Gravity";
  if (m.specificGravity != 0.0f) t += Blanks(7) + FormatMask("##.##", m.specificGravity);
  end();
  t += "Curie temp" + Blanks(15) + FormatMask("###", m.curieTemperature) + " deg-C min";
  end();
  auto frequency = [](float hz) { return catalogue::FrequencyOrBlank(hz, catalogue::kPrintFrequencyFloor); };
  t += "Effective Frequency Range " + Blanks(3) + frequency(m.frequencyMin) + " TO " + frequency(m.frequencyMax);
  end();
  return sink.Write(t);
}

bool MaterialCsvLine(Sink& sink, const MaterialForOutput& mo) {
  const db::MaterialRecord& m = mo.material;
  std::string line = CsvText(mo.vendorName) + "," + CsvText(mo.typeName) + "," + CsvText(mo.materialName);
  for (double v : {m.initialPermeability, m.maximumPermeability, m.saturationFluxDensity, m.saturationFieldStrength,
                   m.residualFluxDensity, m.coerciveForce, m.relativeLossFactor, m.disaccommodationFactor,
                   m.volumeResistivity, m.specificGravity, static_cast<float>(m.curieTemperature), m.frequencyMin,
                   m.frequencyMax})
    line += "," + CsvNumber(v);
  return Line(sink, line);
}

}  // namespace output
