#include "viewer/text/text_page_geometry.h"

#include "viewer/dpi_scale.h"

TextPageGeometry TextPageGeometryAt(int dpi)
{
    return {ScaleToDpi(20, dpi), ScaleToDpi(10, dpi), ScaleToDpi(20, dpi), ScaleToDpi(30, dpi), ScaleToDpi(30, dpi)};
}
