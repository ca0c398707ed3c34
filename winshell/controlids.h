#pragma once

// The control identifiers of the main window. Window tests find the controls by them, as a form
// designer's names find them elsewhere. None is IDOK or IDCANCEL: Escape sends IDCANCEL and must
// do nothing.
namespace winshell::ControlId {

inline constexpr int lblCauta = 101;
inline constexpr int TextCaut = 102;
inline constexpr int btnCauta = 103;
inline constexpr int DescCheck = 104;
inline constexpr int btnSortare = 105;
inline constexpr int btnIesire = 106;
inline constexpr int ListaProg = 107;
inline constexpr int lblCD = 108;
inline constexpr int NumarCD = 109;
inline constexpr int txtCD = 110;
inline constexpr int txtDescriere = 111;
// A label of no size that names the list for screen readers.
inline constexpr int lblListaProg = 112;

}
