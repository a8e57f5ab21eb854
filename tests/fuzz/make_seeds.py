#!/usr/bin/python3
# Seeds for the fuzz targets from the project's real inputs: the skins' XML, archives of them (and
# the built skin archives when present), their attribute values, and installation paths.
import glob, io, os, re, sys, zipfile

root = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
out = sys.argv[1]


def put(target, name, data):
    folder = os.path.join(out, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def wide(text):
    return text.encode('utf-16-le')


skins = sorted(glob.glob(os.path.join(root, '*', 'skin', '**', '*.xml'), recursive=True) +
               glob.glob(os.path.join(root, 'capturo', 'skin', '*.xml')))
skins = sorted(set(skins))
values = set()
for i, path in enumerate(skins):
    data = open(path, 'rb').read()
    put('fuzz_xml', 'skin%d.xml' % i, data)
    for value in re.findall(rb'="([^"]*)"', data):
        values.add(value.decode('utf-8'))
put('fuzz_xml', 'utf16.xml', b'\xff\xfe' + wide('<Window a="1"><![CDATA[x]]><!-- c --></Window>'))

for i, value in enumerate(sorted(values)[:300]):
    put('fuzz_values', 'value%d' % i, wide(value))
for i, value in enumerate(['#FF102030', '#102030', '0xFF00FF00', '-12', '1,2,3,4', '10, 20',
                           'true', 'FALSE', 'file=\'a.png\' source=\'0,0,10,10\' corner="2,2,2,2"',
                           'name=&quot;x&quot; other=\'&amp;\'']):
    put('fuzz_values', 'made%d' % i, wide(value))


def archive(members, method):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, 'w') as z:
        for name, data in members:
            z.writestr(zipfile.ZipInfo(name, (2020, 1, 1, 0, 0, 0)), data, compress_type=method)
    return buf.getvalue()


members = [(os.path.basename(p), open(p, 'rb').read()) for p in skins[:4]]
put('fuzz_zip', 'stored.zip', archive(members, zipfile.ZIP_STORED))
put('fuzz_zip', 'deflated.zip', archive(members + [('图片/按钮.png', bytes(range(256)) * 3), ('dir/', b'')],
                                        zipfile.ZIP_DEFLATED))
for i, path in enumerate(glob.glob(os.path.join(root, 'build', 'x86_64', '**', '*skin*.zip'), recursive=True)):
    data = open(path, 'rb').read()
    if len(data) <= 1 << 20:
        put('fuzz_zip', 'built%d.zip' % i, data)

paths = [
    ['D:\\Apps\\Capturo\\Uninst.exe', 'C:\\Users\\a\\AppData\\Local\\Temp\\Uninst.exe', 'C:\\Windows',
     'C:\\Program Files', '{userdesktop}\\Capturo.lnk', 'D:\\x', '{sys}{computername}', '{sys}'],
    ['\\\\server\\share\\Uninst.exe', 'Uninst.exe', 'C:\\', '\\\\server\\share', '', 'a{b}c'],
    ['C:\\Uninst.exe', 'c:/tools/UNINST.EXE', 'C:/Users/a', '..\\..\\x'],
]
for i, fields in enumerate(paths):
    put('fuzz_uninst_paths', 'paths%d' % i, wide('\n'.join(fields)))

# Pictures as the capture writes them for recognition: 24-bit bottom-up BMPs, and 32-bit ones.
from PIL import Image, ImageDraw
for i, (size, mode) in enumerate([((40, 12), 'RGB'), ((7, 5), 'RGB'), ((33, 9), 'RGBA'), ((1, 1), 'RGB')]):
    picture = Image.new(mode, size, 'white')
    ImageDraw.Draw(picture).text((1, 0), 'Ab', fill='black')
    buf = io.BytesIO()
    picture.save(buf, 'BMP')
    put('fuzz_bmp', 'picture%d.bmp' % i, buf.getvalue())

# Model outputs: a map with a text-like block and a score table with a few confident steps.
block = bytes([12, 8]) + bytes(200 if 3 <= x <= 9 and 2 <= y <= 5 else 10 for y in range(8) for x in range(12))
put('fuzz_engine_output', 'block', block + bytes([4, 10]) + bytes((250 if (i % 4) == (i // 4) % 4 else 3) for i in range(40)))

# The nine numbers of main.ini as written (colour indices, then widths), and out-of-range ones.
import struct
for i, values in enumerate([[11, 11, 14, 11, 11, 2, 2, 8, 2], [1, 16, 0, -1, 17, 1, 100, 0, 101],
                            [-2**31, 2**31 - 1, 5, 6, 7, 4, 4, 4, 4]]):
    put('fuzz_styles', 'ini%d' % i, struct.pack('<9i', *values))
