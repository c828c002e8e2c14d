"""Brings a new document that is no spreadsheet (text, or a chart where only Calc is installed)
to the front of the LibreOffice listening on the connection given
as the argument; prints "ready", and closes the document when its standard input closes."""
import sys

import uno
from com.sun.star.beans import PropertyValue

local = uno.getComponentContext()
resolver = local.ServiceManager.createInstanceWithContext(
    "com.sun.star.bridge.UnoUrlResolver", local)
remote = resolver.resolve("uno:%s;urp;StarOffice.ComponentContext" % sys.argv[1])
desktop = remote.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", remote)
doc = None
for factory in ("private:factory/swriter", "private:factory/schart"):
    try:
        doc = desktop.loadComponentFromURL(factory, "_blank", 0,
                                           (PropertyValue("Hidden", 0, True, 0),))
        break
    except Exception:
        pass
doc.getCurrentController().getFrame().activate()
print("ready", flush=True)
sys.stdin.read()
doc.close(True)
