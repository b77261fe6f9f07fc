// The MAS import tests on a small folder in the MAS format that each test
// writes: a stock line, a material line, and the fixture with its
// materials, shapes and nine cores.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tools {

// A line of cores_stock.ndjson.
inline std::string StockCore(const std::string& name, const std::string& maker,
                             const std::string& reference, const std::string& material,
                             const std::string& shape, const std::string& gapping) {
  return R"({"name": ")" + name + R"(", "manufacturerInfo": {"name": ")" + maker +
         R"(", "reference": ")" + reference + R"("}, "functionalDescription": {"type": "twoPieceSet", "material": ")" +
         material + R"(", "shape": ")" + shape + R"(", "gapping": [)" + gapping + "]}}\n";
}

// A line of core_materials.ndjson: a maker's material of a kind and
// composition, and the rest of its JSON object (its permeability, ...).
inline std::string MaterialLine(const std::string& maker, const std::string& name,
                                const std::string& kind, const std::string& composition,
                                const std::string& rest) {
  return R"({"name": ")" + name + R"(", "manufacturerInfo": {"name": ")" + maker +
         R"("}, "material": ")" + kind + R"(", "materialComposition": ")" + composition + R"(", )" +
         rest + "}\n";
}

// A small folder in the MAS format, written by the test: the mapping rules
// one by one, with or without the real data.
class MasFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("corvane-mas-fixture-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // N27's permeability is 2000 at 25 deg C (1500 at 0, 2500 at 50); the
    // others give one value.
    const std::string ferrite =
        R"("saturation": [{"magneticFluxDensity": 0.5, "magneticField": 1200, "temperature": 25}])";
    std::ofstream(dir_ / "core_materials.ndjson")
        << MaterialLine("TDK", "N27", "ferrite", "MnZn",
                        R"("permeability": {"initial": [{"temperature": 0, "value": 1500}, {"temperature": 50, "value": 2500}]}, )" +
                            ferrite)
        << MaterialLine("TDK", "PC40", "ferrite", "MnZn",
                        R"("permeability": {"initial": {"value": 2300}}, )" + ferrite)
        << MaterialLine("TDK", "N30", "ferrite", "MnZn",
                        R"("permeability": {"initial": {"value": 4300}}, )" + ferrite)
        << MaterialLine("Ferroxcube", "3F3", "ferrite", "MnZn",
                        R"("permeability": {"initial": {"value": 2000}}, )" + ferrite)
        << MaterialLine("Magnetics", "MPP 125", "powder", "FeNiMo",
                        R"("permeability": {"initial": {"value": 125}}, "saturation": [{"magneticFluxDensity": 0.75, "magneticField": 8000, "temperature": 25}])");
    std::ofstream(dir_ / "core_shapes.ndjson")
        << R"({"family": "e", "name": "E 42/21/15", "aliases": ["E42"], "dimensions": {"A": {"minimum": 0.0413, "maximum": 0.043}, "B": {"minimum": 0.0208, "maximum": 0.0212}, "C": {"minimum": 0.0147, "maximum": 0.0152}, "D": {"minimum": 0.0148, "maximum": 0.0155}, "E": {"minimum": 0.0295}, "F": {"minimum": 0.0117, "maximum": 0.0122}}})"
           "\n"
        << R"({"family": "t", "name": "T 25/15/10", "aliases": [], "dimensions": {"A": 0.025, "B": {"nominal": 0.015}, "C": {"nominal": 0.010}}})"
           "\n"
        << R"({"family": "zz", "name": "Z 1", "aliases": [], "dimensions": {}})" "\n";
    const auto core = StockCore;
    const std::string gap =
        R"({"type": "subtractive", "length": 0.00025}, {"type": "residual", "length": 5e-06})";
    std::ofstream(dir_ / "cores_stock.ndjson")
        << core("c1", "TDK", "B66325G0000X127", "N27", "E 42/21/15", "")
        << core("c2", "TDK", "PC40EE42/21/15-Z", "PC40", "E42", "")
        << core("c3", "TDK", "B66325G0250X130", "N30", "E 42/21/15", gap)
        << core("c4", "Ferroxcube", "TX25/15/10-3F3", "3F3", "T 25/15/10", "")
        << core("c5", "Ferroxcube", "E42/21/15-3C94", "3C94", "E 42/21/15", "")
        << core("c6", "Acme", "A-1", "N27", "E 42/21/15", "")
        << core("c7", "TDK", "X-1", "N27", "E 99", "")
        << core("c8", "Magnetics", "55930A2", "MPP 125", "T 25/15/10", "")
        << core("c9", "TDK", "Z-1", "N27", "Z 1", "");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Appends a shape, its name and the rest of its JSON object (family and
  // dimensions), and a stock core of it: TDK N27, referenced "REF " and the
  // shape's name.
  void AddShapeAndCore(const std::string& shape, const std::string& json) {
    std::ofstream(dir_ / "core_shapes.ndjson", std::ios::app)
        << R"({"name": ")" << shape << R"(", "aliases": [], )" << json << "}\n";
    std::ofstream(dir_ / "cores_stock.ndjson", std::ios::app)
        << StockCore(shape, "TDK", "REF " + shape, "N27", shape, "");
  }

  std::filesystem::path dir_;
};

}  // namespace tools
