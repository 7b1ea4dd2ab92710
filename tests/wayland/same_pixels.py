#!/usr/bin/env python3
"""Whether a screenshot (binary PPM, as grim writes it) has the pixels of a
gallery picture (8-bit RGB or RGBA PNG, alpha ignored), pixel for pixel.
Prints "same pixels", or how many differ and the first of them; exit 0 when
they are the same, 1 when not, 2 when the sizes differ.
    same_pixels.py PICTURE.png SHOT.ppm
"""
import struct
import sys
import zlib

def png(path):
    d=open(path,'rb').read(); assert d[:8]==b'\x89PNG\r\n\x1a\n'
    i=8; idat=b''; 
    while i<len(d):
        n,=struct.unpack('>I',d[i:i+4]); t=d[i+4:i+8]; c=d[i+8:i+8+n]; i+=12+n
        if t==b'IHDR': w,h,bd,ct,_,_,il=struct.unpack('>IIBBBBB',c)
        elif t==b'IDAT': idat+=c
    assert bd==8 and ct in (2,6) and il==0
    bpp=3 if ct==2 else 4; raw=zlib.decompress(idat); stride=w*bpp; out=bytearray(); prev=bytearray(stride); p=0
    for y in range(h):
        f=raw[p]; line=bytearray(raw[p+1:p+1+stride]); p+=1+stride
        for x in range(stride):
            a=line[x-bpp] if x>=bpp else 0; b=prev[x]; c=prev[x-bpp] if x>=bpp else 0
            if f==1: line[x]=(line[x]+a)&255
            elif f==2: line[x]=(line[x]+b)&255
            elif f==3: line[x]=(line[x]+(a+b)//2)&255
            elif f==4:
                pa=abs(b-c); pb=abs(a-c); pc=abs(a+b-2*c)
                pr=a if pa<=pb and pa<=pc else (b if pb<=pc else c); line[x]=(line[x]+pr)&255
        prev=line
        for x in range(w): out+=line[x*bpp:x*bpp+3]
    return w,h,bytes(out)
def ppm(path):
    d=open(path,'rb').read(); parts=d.split(maxsplit=4); assert parts[0]==b'P6'
    return int(parts[1]),int(parts[2]),parts[4][:int(parts[1])*int(parts[2])*3]
a=png(sys.argv[1]); b=ppm(sys.argv[2])
if a[:2]!=b[:2]:
    print('the picture is %dx%d, the shot %dx%d' % (a[0], a[1], b[0], b[1]))
    sys.exit(2)
w=a[0]; diff=[(i//3%w,i//3//w) for i in range(0,len(a[2]),3) if a[2][i:i+3]!=b[2][i:i+3]]
if not diff:
    print('same pixels')
    sys.exit(0)
print('%d pixels differ, the first at %s' % (len(diff), diff[:5]))
sys.exit(1)
