"""Prints a workbook as JSON, as a spreadsheet program reads it: each sheet's name and its rows of cells, each cell
its kind ("text", "number", "date", "bool" or "empty"), its value and its number format. Dates come as ISO texts."""
import datetime
import json
import re
import sys
import zipfile
import xml.etree.ElementTree as ElementTree


def cell_of(value, number_format):
    if value is None:
        return ["empty", None, number_format]
    if isinstance(value, bool):
        return ["bool", value, number_format]
    if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
        return ["date", value.isoformat(), number_format]
    if isinstance(value, (int, float)):
        return ["number", value, number_format]
    return ["text", str(value), number_format]


ESCAPE = re.compile(r"_x([0-9A-Fa-f]{4})_")


def unescaped(value):
    """Texts of this format carry characters that XML cannot as _xHHHH_, which the spreadsheet programs decode."""
    if isinstance(value, str):
        return ESCAPE.sub(lambda match: chr(int(match.group(1), 16)), value)
    return value


def look_of(cell):
    """The cell's background and the line on its left, as "C0C0C0 double 000000"; empty for a plain cell."""
    fill = cell.fill.fgColor.rgb if cell.fill is not None and cell.fill.fill_type == "solid" else None
    side = cell.border.left if cell.border is not None else None
    parts = []
    if isinstance(fill, str):
        parts.append(fill[-6:])
    if side is not None and side.style:
        color = side.color.rgb if side.color is not None and isinstance(side.color.rgb, str) else "000000"
        parts.append(side.style + " " + color[-6:])
    return " ".join(parts)


def read_xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    sheets = []
    for sheet in book.worksheets:
        rows = [[cell_of(unescaped(cell.value), cell.number_format) + [look_of(cell)] for cell in row]
                for row in sheet.iter_rows()]
        widths = {key: dimension.width for key, dimension in sheet.column_dimensions.items() if dimension.width}
        sheets.append({"name": sheet.title, "rows": rows, "widths": widths})
    return sheets


def read_xls(path):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    sheets = []
    for sheet in book.sheets():
        rows = []
        for r in range(sheet.nrows):
            row = []
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                xf = book.xf_list[cell.xf_index]
                number_format = book.format_map[xf.format_key].format_str
                if cell.ctype == xlrd.XL_CELL_EMPTY or cell.ctype == xlrd.XL_CELL_BLANK:
                    row.append(["empty", None, number_format])
                elif cell.ctype == xlrd.XL_CELL_TEXT:
                    row.append(["text", cell.value, number_format])
                elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                    row.append(["bool", bool(cell.value), number_format])
                elif cell.ctype == xlrd.XL_CELL_DATE:
                    row.append(["date", xlrd.xldate.xldate_as_datetime(cell.value, book.datemode).isoformat(),
                                number_format])
                else:
                    row.append(["number", cell.value, number_format])
            rows.append(row)
        sheets.append({"name": sheet.name, "rows": rows, "widths": {}})
    return sheets


def read_ods(path):
    ns = {"table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
          "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
          "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0"}
    with zipfile.ZipFile(path) as archive:
        names = archive.namelist()
        if names[0] != "mimetype" or archive.read("mimetype") != b"application/vnd.oasis.opendocument.spreadsheet":
            raise SystemExit("no OpenDocument spreadsheet")
        root = ElementTree.fromstring(archive.read("content.xml"))
    office = "{%s}" % ns["office"]
    table = "{%s}" % ns["table"]
    text = "{%s}" % ns["text"]

    def paragraph_text(element):
        parts = [element.text or ""]
        for child in element:
            if child.tag == text + "s":
                parts.append(" " * int(child.get(text + "c", "1")))
            elif child.tag == text + "tab":
                parts.append("\t")
            elif child.tag == text + "line-break":
                parts.append("\n")
            else:
                parts.append(paragraph_text(child))
            parts.append(child.tail or "")
        return "".join(parts)

    sheets = []
    for sheet in root.iter(table + "table"):
        rows = []
        for row in sheet.findall("table:table-row", ns):
            repeat = int(row.get(table + "number-rows-repeated", "1"))
            cells = []
            for cell in row.findall("table:table-cell", ns):
                count = int(cell.get(table + "number-columns-repeated", "1"))
                kind = cell.get(office + "value-type")
                if kind is None:
                    value = ["empty", None, None]
                elif kind == "float":
                    value = ["number", float(cell.get(office + "value")), None]
                elif kind == "date":
                    value = ["date", cell.get(office + "date-value"), None]
                elif kind == "boolean":
                    value = ["bool", cell.get(office + "boolean-value") == "true", None]
                else:
                    value = ["text", "\n".join(paragraph_text(p) for p in cell.findall("text:p", ns)), None]
                cells.extend([value] * count)
            while cells and cells[-1][0] == "empty":
                cells.pop()
            rows.extend([cells] * repeat)
        while rows and not rows[-1]:
            rows.pop()
        sheets.append({"name": sheet.get(table + "name"), "rows": rows, "widths": {}})
    return sheets


path = sys.argv[1]
if path.endswith(".xls"):
    result = read_xls(path)
elif path.endswith(".ods"):
    result = read_ods(path)
else:
    result = read_xlsx(path)
json.dump(result, sys.stdout, ensure_ascii=False)
