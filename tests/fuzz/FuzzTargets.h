#pragma once

#include <QByteArray>

#include <array>

// The fuzz targets: each takes one input of any bytes.

// Files of the program's own formats, read as the program reads them; what a reader accepts
// is written again and read back to the same record and the same bytes.
void FuzzTemplateXml(const QByteArray& data);
void FuzzPresetXml(const QByteArray& data);
void FuzzProfileXml(const QByteArray& data);
void FuzzFilterXml(const QByteArray& data);
void FuzzConstDat(const QByteArray& data);
void FuzzConfigIni(const QByteArray& data);
// Texts of the input as a pattern, EXIF values and paths: the substitution's rules.
void FuzzWildcards(const QByteArray& data);
// The same as the names of output files: every name stays in its folder.
void FuzzOutputNames(const QByteArray& data);
// An address as the name of the downloaded file.
void FuzzUrlName(const QByteArray& data);

struct TFuzzTarget {
    const char* Name; // the folder of its corpus under tests/fuzz
    void (*Run)(const QByteArray& data);
};

inline constexpr std::array<TFuzzTarget, 9> FuzzTargetList{{
    {"template_xml", FuzzTemplateXml},
    {"preset_xml", FuzzPresetXml},
    {"profile_xml", FuzzProfileXml},
    {"filter_xml", FuzzFilterXml},
    {"const_dat", FuzzConstDat},
    {"config_ini", FuzzConfigIni},
    {"wildcards", FuzzWildcards},
    {"output_names", FuzzOutputNames},
    {"url_name", FuzzUrlName},
}};
