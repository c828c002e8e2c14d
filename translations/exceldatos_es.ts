<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Usage: %1</source>
        <translation>Uso: %1</translation>
    </message>
</context>
<context>
    <name>automation</name>
    <message>
        <source>Unknown member &apos;%1&apos; of %2</source>
        <translation>Miembro desconocido &apos;%1&apos; de %2</translation>
    </message>
    <message>
        <source>Unknown member %1 of %2</source>
        <translation>Miembro desconocido %1 de %2</translation>
    </message>
    <message>
        <source>Invalid class string: &apos;%1&apos;</source>
        <translation>Cadena de clase no válida: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>The class &apos;%1&apos; could not be created</source>
        <translation>No se pudo crear la clase &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Operation unavailable: no running instance of &apos;%1&apos;</source>
        <translation>Operación no disponible: no hay ninguna instancia de &apos;%1&apos; en ejecución</translation>
    </message>
    <message>
        <source>Could not convert variant of type (%1) into type (%2)</source>
        <translation>No se pudo convertir la variante de tipo (%1) al tipo (%2)</translation>
    </message>
    <message>
        <source>Overflow while converting variant of type (%1) into type (%2)</source>
        <translation>Desbordamiento al convertir la variante de tipo (%1) al tipo (%2)</translation>
    </message>
    <message>
        <source>The value holds no automation object (it is %1)</source>
        <translation>El valor no contiene ningún objeto de automatización (es %1)</translation>
    </message>
</context>
<context>
    <name>calc</name>
    <message>
        <source>The document in front in LibreOffice is not a spreadsheet</source>
        <translation>El documento de delante en LibreOffice no es una hoja de cálculo</translation>
    </message>
    <message>
        <source>The document in front in LibreOffice (&apos;%1&apos;) is not a spreadsheet</source>
        <translation>El documento de delante en LibreOffice (&apos;%1&apos;) no es una hoja de cálculo</translation>
    </message>
    <message>
        <source>LibreOffice Calc was left to the user with unsaved documents</source>
        <translation>LibreOffice Calc se dejó al usuario con documentos sin guardar</translation>
    </message>
    <message>
        <source>LibreOffice Calc was closed with Quit</source>
        <translation>LibreOffice Calc se cerró con Quit</translation>
    </message>
    <message>
        <source>the connection to LibreOffice Calc was let go with Quit</source>
        <translation>la conexión con LibreOffice Calc se soltó con Quit</translation>
    </message>
    <message>
        <source>No LibreOffice Calc answers on &apos;%1&apos;: %2</source>
        <translation>Ningún LibreOffice Calc responde en &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Cannot connect to LibreOffice Calc on &apos;%1&apos;: %2</source>
        <translation>No se puede conectar con LibreOffice Calc en &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Cannot start UNO from LibreOffice&apos;s installation: %1</source>
        <translation>No se puede iniciar UNO desde la instalación de LibreOffice: %1</translation>
    </message>
    <message>
        <source>LibreOffice Calc closed the connection</source>
        <translation>LibreOffice Calc cerró la conexión</translation>
    </message>
    <message>
        <source>LibreOffice Calc closed the connection (%1)</source>
        <translation>LibreOffice Calc cerró la conexión (%1)</translation>
    </message>
    <message>
        <source>the document was closed in LibreOffice Calc (%1)</source>
        <translation>el documento se cerró en LibreOffice Calc (%1)</translation>
    </message>
    <message>
        <source>the workbook was closed in LibreOffice Calc</source>
        <translation>el libro se cerró en LibreOffice Calc</translation>
    </message>
    <message>
        <source>The workbook &apos;%1&apos; has no window in LibreOffice Calc</source>
        <translation>El libro &apos;%1&apos; no tiene ventana en LibreOffice Calc</translation>
    </message>
    <message>
        <source>Too many cells to write at once: write fewer</source>
        <translation>Demasiadas celdas para escribir de una vez: escriba menos</translation>
    </message>
    <message>
        <source>Cannot start LibreOffice Calc: fork failed</source>
        <translation>No se puede iniciar LibreOffice Calc: falló fork</translation>
    </message>
    <message>
        <source>Cannot create a profile folder for LibreOffice Calc</source>
        <translation>No se puede crear una carpeta de perfil para LibreOffice Calc</translation>
    </message>
    <message>
        <source>LibreOffice Calc did not answer within 30 s of its start: %1</source>
        <translation>LibreOffice Calc no respondió en los 30 s siguientes a su inicio: %1</translation>
    </message>
    <message>
        <source>LibreOffice Calc did not answer for %1 s</source>
        <translation>LibreOffice Calc no respondió durante %1 s</translation>
    </message>
    <message>
        <source>Cannot save as &apos;%1&apos;: LibreOffice Calc saves .xlsx, .xls, .csv and .ods files</source>
        <translation>No se puede guardar como &apos;%1&apos;: LibreOffice Calc guarda archivos .xlsx, .xls, .csv y .ods</translation>
    </message>
    <message>
        <source>Cannot save the workbook &apos;%1&apos; as &apos;%2&apos;: a workbook named &apos;%3&apos; is already open. Close it or choose another name.</source>
        <translation>No se puede guardar el libro &apos;%1&apos; como &apos;%2&apos;: ya hay abierto un libro llamado &apos;%3&apos;. Ciérrelo o elija otro nombre.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a file name</source>
        <translation>&apos;%1&apos; no es un nombre de archivo</translation>
    </message>
    <message>
        <source>Cannot save as &apos;%1&apos;: %2</source>
        <translation>No se puede guardar como &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Cannot save as &apos;%1&apos;: another LibreOffice has the file open (lock file &apos;%2&apos;: %3). Close it there, or delete the lock file if that LibreOffice no longer runs.</source>
        <translation>No se puede guardar como &apos;%1&apos;: otro LibreOffice tiene el archivo abierto (archivo de bloqueo &apos;%2&apos;: %3). Ciérrelo allí, o borre el archivo de bloqueo si ese LibreOffice ya no se está ejecutando.</translation>
    </message>
</context>
<context>
    <name>cli</name>
    <message>
        <source> (without the frozen header: LibreOffice Calc keeps no frozen rows in a workbook it does not show)</source>
        <translation> (sin el encabezado inmovilizado: LibreOffice Calc no guarda filas inmovilizadas en un libro que no muestra)</translation>
    </message>
    <message>
        <source>the sheet &apos;%1&apos; of &apos;%2&apos; in LibreOffice Calc</source>
        <translation>la hoja &apos;%1&apos; de &apos;%2&apos; en LibreOffice Calc</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>aviso: %1</translation>
    </message>
    <message>
        <source>and %1 more problems</source>
        <translation>y %1 problemas más</translation>
    </message>
    <message>
        <source>, %1 sheets</source>
        <translation>, %1 hojas</translation>
    </message>
    <message>
        <source>%1 records exported from %2 to %3%4</source>
        <translation>%1 registros exportados de %2 a %3%4</translation>
    </message>
    <message>
        <source>cannot write the result to standard output: %1</source>
        <translation>no se puede escribir el resultado en la salida estándar: %1</translation>
    </message>
    <message>
        <source>note: %1</source>
        <translation>nota: %1</translation>
    </message>
    <message>
        <source>Saving %1 ...</source>
        <translation>Guardando %1 ...</translation>
    </message>
    <message>
        <source>--start &apos;%1&apos;: expected X,Y, a column from 1 to 16384 and a row from 1 to 1048576</source>
        <translation>--start &apos;%1&apos;: se esperaba X,Y, una columna de 1 a 16384 y una fila de 1 a 1048576</translation>
    </message>
    <message>
        <source>--fields &apos;%1&apos;: a field name is empty</source>
        <translation>--fields &apos;%1&apos;: un nombre de campo está vacío</translation>
    </message>
    <message>
        <source>--sheet: the worksheet name is empty</source>
        <translation>--sheet: el nombre de la hoja está vacío</translation>
    </message>
    <message>
        <source>--table: the table name is empty</source>
        <translation>--table: el nombre de la tabla está vacío</translation>
    </message>
    <message>
        <source>--sql: the query is empty</source>
        <translation>--sql: la consulta está vacía</translation>
    </message>
    <message>
        <source>--all-tables exports every table: give it without --table and --sql</source>
        <translation>--all-tables exporta todas las tablas: indíquela sin --table ni --sql</translation>
    </message>
    <message>
        <source>--schema: the name is empty</source>
        <translation>--schema: el nombre está vacío</translation>
    </message>
    <message>
        <source>SOURCE &apos;%1&apos; is a database: give --table NAME, --sql QUERY or --all-tables to say what to export</source>
        <translation>ORIGEN &apos;%1&apos; es una base de datos: indique --table NOMBRE, --sql CONSULTA o --all-tables para decir qué exportar</translation>
    </message>
    <message>
        <source>--sheet: with --split-by each sheet is named after its value</source>
        <translation>--sheet: con --split-by cada hoja lleva el nombre de su valor</translation>
    </message>
    <message>
        <source>--split-by: the field name is empty</source>
        <translation>--split-by: el nombre del campo está vacío</translation>
    </message>
    <message>
        <source>--split-by splits one source: give one table, query or dBase table</source>
        <translation>--split-by divide un solo origen: indique una tabla, una consulta o una tabla dBase</translation>
    </message>
    <message>
        <source>--calc-connection: only LibreOffice Calc is reached through a connection; add --spreadsheet calc</source>
        <translation>--calc-connection: solo LibreOffice Calc se alcanza por una conexión; añada --spreadsheet calc</translation>
    </message>
    <message>
        <source>--calc-connection: the connection is empty</source>
        <translation>--calc-connection: la conexión está vacía</translation>
    </message>
    <message>
        <source>--open-mode &apos;%1&apos;: expected new-excel, new-book, new-sheet or active-sheet</source>
        <translation>--open-mode &apos;%1&apos;: se esperaba new-excel, new-book, new-sheet o active-sheet</translation>
    </message>
    <message>
        <source>SOURCE is required</source>
        <translation>Falta ORIGEN</translation>
    </message>
    <message>
        <source>SOURCE and OUTPUT are required: with --open-mode new-excel the Calc started for the export closes when it ends</source>
        <translation>Faltan ORIGEN y SALIDA: con --open-mode new-excel el Calc iniciado para la exportación se cierra al terminar</translation>
    </message>
    <message>
        <source>SOURCE and OUTPUT are required</source>
        <translation>Faltan ORIGEN y SALIDA</translation>
    </message>
    <message>
        <source>too many arguments: only dBase tables (.dbf) come several, before OUTPUT; a database is one SOURCE, its tables given with --table</source>
        <translation>demasiados argumentos: solo las tablas dBase (.dbf) pueden ser varias, antes de SALIDA; una base de datos es un solo ORIGEN y sus tablas se indican con --table</translation>
    </message>
    <message>
        <source>OUTPUT &apos;%1&apos; must end in %2 to name the format</source>
        <translation>SALIDA &apos;%1&apos; debe terminar en %2 para indicar el formato</translation>
    </message>
    <message>
        <source>Exports the records of a dBase table, or of a table or query of an SQLite or PostgreSQL database, into a workbook. The extension of OUTPUT picks the format: %1. A database is only read; give a PostgreSQL password in PGPASSWORD or ~/.pgpass, not in the URI.

Several sources into one workbook, a sheet each:
  exceldatos-export ventas.db libro.xlsx --table clientes --table pedidos
  exceldatos-export clientes.dbf pedidos.dbf libro.xlsx
The whole database:
  exceldatos-export ventas.db libro.xlsx --all-tables --views
A sheet per value of a field:
  exceldatos-export Clientes.dbf provincias.xlsx --split-by PROVINCIA

Fonts are given as &quot;Name,Size[,bold][,italic][,underline][,#RRGGBB]&quot;.</source>
        <translation>Exporta los registros de una tabla dBase, o de una tabla o consulta de una base de datos SQLite o PostgreSQL, a un libro. La extensión de SALIDA elige el formato: %1. La base de datos solo se lee; indique la contraseña de PostgreSQL en PGPASSWORD o ~/.pgpass, no en la URI.

Varios orígenes en un libro, una hoja cada uno:
  exceldatos-export ventas.db libro.xlsx --table clientes --table pedidos
  exceldatos-export clientes.dbf pedidos.dbf libro.xlsx
La base de datos entera:
  exceldatos-export ventas.db libro.xlsx --all-tables --views
Una hoja por valor de un campo:
  exceldatos-export Clientes.dbf provincias.xlsx --split-by PROVINCIA

Las fuentes se indican como &quot;Nombre,Tamaño[,bold][,italic][,underline][,#RRGGBB]&quot;.</translation>
    </message>
    <message>
        <source>Export this table of an SQL source (NAME or SCHEMA.NAME) into a sheet named after it. May be repeated: a sheet per table, in order.</source>
        <translation>Exporta esta tabla de un origen SQL (NOMBRE o ESQUEMA.NOMBRE) a una hoja con su nombre. Puede repetirse: una hoja por tabla, en orden.</translation>
    </message>
    <message>
        <source>Export the result of this query on an SQL source; @FILE reads it from FILE. May be repeated: a sheet per query (&quot;Consulta&quot;, &quot;Consulta (2)&quot;...), after those of --table.</source>
        <translation>Exporta el resultado de esta consulta sobre un origen SQL; @ARCHIVO la lee de ARCHIVO. Puede repetirse: una hoja por consulta (&quot;Consulta&quot;, &quot;Consulta (2)&quot;...), tras las de --table.</translation>
    </message>
    <message>
        <source>Export every table of the SQLite or PostgreSQL database, a sheet each, in name order (SQLite&apos;s own sqlite_ tables and PostgreSQL&apos;s system schemas left out; a table the role may not read is left out with a warning).</source>
        <translation>Exporta todas las tablas de la base de datos SQLite o PostgreSQL, una hoja cada una, por orden de nombre (sin las tablas sqlite_ propias de SQLite ni los esquemas de sistema de PostgreSQL; una tabla que el rol no puede leer se omite con un aviso).</translation>
    </message>
    <message>
        <source>With --all-tables, every view too.</source>
        <translation>Con --all-tables, también todas las vistas.</translation>
    </message>
    <message>
        <source>With --all-tables on PostgreSQL, the tables of this schema (default: the schemas on the search_path).</source>
        <translation>Con --all-tables en PostgreSQL, las tablas de este esquema (por omisión: los esquemas del search_path).</translation>
    </message>
    <message>
        <source>Export one source into a sheet per distinct value of this field, named after the value (&quot;%1&quot; for an empty one), rows in source order; at most %2 values.</source>
        <translation>Exporta un origen a una hoja por cada valor distinto de este campo, con el nombre del valor (&quot;%1&quot; para uno vacío), las filas en el orden del origen; como mucho %2 valores.</translation>
    </message>
    <message>
        <source>Refuse, before anything is written, a source that does not fit one sheet of the format (by default the rows go on in a new sheet &quot;NAME (2)&quot;... past the last row).</source>
        <translation>Rechaza, antes de escribir nada, un origen que no cabe en una hoja del formato (por omisión las filas siguen en una hoja nueva &quot;NOMBRE (2)&quot;... pasada la última fila).</translation>
    </message>
    <message>
        <source>Export only these fields (comma-separated names).</source>
        <translation>Exporta solo estos campos (nombres separados por comas).</translation>
    </message>
    <message>
        <source>Write a title line with this text.</source>
        <translation>Escribe una línea de título con este texto.</translation>
    </message>
    <message>
        <source>Write a condition line with this text.</source>
        <translation>Escribe una línea de condición con este texto.</translation>
    </message>
    <message>
        <source>Leave out the header row of field names.</source>
        <translation>Omite la fila de encabezado con los nombres de los campos.</translation>
    </message>
    <message>
        <source>Leave the columns at the default width, the header row unfrozen and without an autofilter (by default the columns are fitted to the header and the data, the rows down to the header frozen and an autofilter put on the header row).</source>
        <translation>Deja las columnas con el ancho predeterminado, la fila de encabezado sin inmovilizar y sin autofiltro (por omisión las columnas se ajustan al encabezado y a los datos, las filas hasta el encabezado se inmovilizan y se pone un autofiltro en la fila de encabezado).</translation>
    </message>
    <message>
        <source>Write only integers, floating-point numbers and dates as typed cells and every other value as its text in the user&apos;s locale (by default every number, date-time, time and boolean is written as the type it has).</source>
        <translation>Escribe como celdas con tipo solo los enteros, los números de coma flotante y las fechas, y cualquier otro valor como su texto en la configuración regional del usuario (por omisión cada número, fecha y hora, hora y booleano se escribe con el tipo que tiene).</translation>
    </message>
    <message>
        <source>First cell, column and row counted from 1 (default 1,1). The title goes on its row; without a title, the condition line, the header row or the first record does.</source>
        <translation>Primera celda, columna y fila contadas desde 1 (por omisión 1,1). El título va en su fila; sin título, va la línea de condición, la fila de encabezado o el primer registro.</translation>
    </message>
    <message>
        <source>Name of the worksheet; with several sources, once per source, in order (by default one source keeps the new worksheet&apos;s name, several are named after their tables, cut to 31 characters and made unique with &quot; (2)&quot;).</source>
        <translation>Nombre de la hoja; con varios orígenes, una vez por origen, en orden (por omisión un origen conserva el nombre de la hoja nueva y varios llevan el nombre de sus tablas, cortado a 31 caracteres y hecho único con &quot; (2)&quot;).</translation>
    </message>
    <message>
        <source>Font of the data cells (default Arial,10).</source>
        <translation>Fuente de las celdas de datos (por omisión Arial,10).</translation>
    </message>
    <message>
        <source>Font of the title line.</source>
        <translation>Fuente de la línea de título.</translation>
    </message>
    <message>
        <source>Font of the condition line.</source>
        <translation>Fuente de la línea de condición.</translation>
    </message>
    <message>
        <source>Read the table&apos;s text in this code page (e.g. cp850).</source>
        <translation>Lee el texto de la tabla en esta página de códigos (p. ej. cp850).</translation>
    </message>
    <message>
        <source>Cut texts longer than the %1 characters a cell of .xlsx and .xls holds, with a warning for each field cut (without it such a text stops the save; a .csv keeps it whole).</source>
        <translation>Corta los textos más largos que los %1 caracteres que admite una celda de .xlsx y .xls, con un aviso por cada campo cortado (sin esta opción un texto así detiene el guardado; un .csv lo conserva entero).</translation>
    </message>
    <message>
        <source>Stop a query of an SQL source that runs longer than SECONDS in the database (PostgreSQL&apos;s statement_timeout; with SQLite, counting the rows or reading any one).</source>
        <translation>Detiene una consulta de un origen SQL que tarda más de SEGUNDOS en la base de datos (statement_timeout de PostgreSQL; con SQLite, al contar las filas o al leer cualquiera de ellas).</translation>
    </message>
    <message>
        <source>In .csv, write text cells that begin with = + - @ as they are, without the apostrophe that keeps spreadsheets from running them as formulas.</source>
        <translation>En .csv, escribe tal cual las celdas de texto que empiezan por = + - @, sin el apóstrofo que impide que las hojas de cálculo las ejecuten como fórmulas.</translation>
    </message>
    <message>
        <source>Print nothing but errors.</source>
        <translation>No muestra nada salvo los errores.</translation>
    </message>
    <message>
        <source>The spreadsheet that takes the export: in-process (the default) or calc, a LibreOffice Calc driven through UNO. Default: EXCELDATOS_SPREADSHEET, else in-process.</source>
        <translation>La hoja de cálculo que recibe la exportación: in-process (la predeterminada) o calc, un LibreOffice Calc manejado por UNO. Por omisión: EXCELDATOS_SPREADSHEET o, si no, in-process.</translation>
    </message>
    <message>
        <source>With calc: new-excel (the default) starts a Calc of its own, saves OUTPUT and closes it; new-book, new-sheet and active-sheet export into the running Calc (a new workbook, a new sheet in the workbook in front, the sheet in front), which stays open, and save its workbook as OUTPUT when it is given.</source>
        <translation>Con calc: new-excel (el predeterminado) inicia un Calc propio, guarda SALIDA y lo cierra; new-book, new-sheet y active-sheet exportan al Calc en ejecución (un libro nuevo, una hoja nueva en el libro de delante, la hoja de delante), que sigue abierto, y guardan su libro como SALIDA cuando se indica.</translation>
    </message>
    <message>
        <source>The UNO connection of the running Calc (default: EXCELDATOS_CALC_CONNECTION, else pipe,name=exceldatos-USER).</source>
        <translation>La conexión UNO del Calc en ejecución (por omisión: EXCELDATOS_CALC_CONNECTION o, si no, pipe,name=exceldatos-USUARIO).</translation>
    </message>
    <message>
        <source>The dBase table (.dbf), the SQLite database (its file, or sqlite:PATH) or the postgresql:// URI to read. Several dBase tables, each ending in .dbf, go into a sheet each: OUTPUT is always the last argument, and a workbook never ends in .dbf.</source>
        <translation>La tabla dBase (.dbf), la base de datos SQLite (su archivo, o sqlite:RUTA) o la URI postgresql:// que se lee. Varias tablas dBase, cada una terminada en .dbf, van a una hoja cada una: SALIDA es siempre el último argumento, y un libro nunca termina en .dbf.</translation>
    </message>
    <message>
        <source>The workbook to write (%1). Optional when exporting into a running Calc.</source>
        <translation>El libro que se escribe (%1). Opcional al exportar a un Calc en ejecución.</translation>
    </message>
    <message>
        <source>--encoding: a database gives its text as Unicode; the option is for dBase tables</source>
        <translation>--encoding: una base de datos da su texto en Unicode; la opción es para tablas dBase</translation>
    </message>
    <message>
        <source>Try &apos;exceldatos-export --help&apos;.</source>
        <translation>Pruebe &apos;exceldatos-export --help&apos;.</translation>
    </message>
    <message>
        <source>%1: the %2 contains a tab</source>
        <translation>%1: el %2 contiene un tabulador</translation>
    </message>
    <message>
        <source>%1: the %2 contains the control character %3</source>
        <translation>%1: el %2 contiene el carácter de control %3</translation>
    </message>
    <message>
        <source>the %1 rows of the one sheet LibreOffice Calc writes a .csv file from</source>
        <translation>las %1 filas de la única hoja de la que LibreOffice Calc escribe un archivo .csv</translation>
    </message>
    <message>
        <source>the %1 rows of a sheet of the spreadsheet</source>
        <translation>las %1 filas de una hoja de la hoja de cálculo</translation>
    </message>
    <message>
        <source>the %1 rows of a sheet of OUTPUT &apos;%2&apos;</source>
        <translation>las %1 filas de una hoja de SALIDA &apos;%2&apos;</translation>
    </message>
    <message>
        <source>%1 has %2 records, which take %3 rows, more than %4</source>
        <translation>%1 tiene %2 registros, que ocupan %3 filas, más que %4</translation>
    </message>
    <message>
        <source>%1 has %2 records, which take %3 rows, more than %4; without --no-continue-sheets they go on in new sheets</source>
        <translation>%1 tiene %2 registros, que ocupan %3 filas, más que %4; sin --no-continue-sheets siguen en hojas nuevas</translation>
    </message>
    <message>
        <source>%1: %2 --truncate-text cuts such texts to fit; a .csv file keeps them whole.</source>
        <translation>%1: %2 --truncate-text corta esos textos para que quepan; un archivo .csv los conserva enteros.</translation>
    </message>
    <message>
        <source>the workbook already has a sheet &apos;%1&apos;: the sheet goes to the sheet &apos;%2&apos;</source>
        <translation>el libro ya tiene una hoja &apos;%1&apos;: la hoja va a la hoja &apos;%2&apos;</translation>
    </message>
    <message>
        <source>the workbook already has a sheet &apos;%1&apos;: the table %2 goes to the sheet &apos;%3&apos;</source>
        <translation>el libro ya tiene una hoja &apos;%1&apos;: la tabla %2 va a la hoja &apos;%3&apos;</translation>
    </message>
    <message>
        <source>the sheet &apos;%1&apos; continues on %2</source>
        <translation>la hoja &apos;%1&apos; continúa en %2</translation>
    </message>
    <message>
        <source>worksheet name</source>
        <translation>nombre de la hoja</translation>
    </message>
    <message>
        <source>no file name after @</source>
        <translation>falta el nombre del archivo tras @</translation>
    </message>
    <message>
        <source>the query file is not a regular file</source>
        <translation>el archivo de la consulta no es un archivo normal</translation>
    </message>
    <message>
        <source>cannot read the query file: %1</source>
        <translation>no se puede leer el archivo de la consulta: %1</translation>
    </message>
    <message>
        <source>the query file is larger than 16 MiB</source>
        <translation>el archivo de la consulta ocupa más de 16 MiB</translation>
    </message>
    <message>
        <source>--timeout: SOURCE &apos;%1&apos; is a dBase table, read without a query; the option limits the queries of an SQLite or PostgreSQL source</source>
        <translation>--timeout: ORIGEN &apos;%1&apos; es una tabla dBase, que se lee sin consulta; la opción limita las consultas de un origen SQLite o PostgreSQL</translation>
    </message>
    <message>
        <source>--timeout &apos;%1&apos;: expected a whole number of seconds from 1 to %2</source>
        <translation>--timeout &apos;%1&apos;: se esperaba un número entero de segundos de 1 a %2</translation>
    </message>
    <message>
        <source>--%1: SOURCE &apos;%2&apos; is a dBase table; --table, --sql and --all-tables read an SQLite database or a PostgreSQL URI</source>
        <translation>--%1: ORIGEN &apos;%2&apos; es una tabla dBase; --table, --sql y --all-tables leen una base de datos SQLite o una URI de PostgreSQL</translation>
    </message>
    <message>
        <source>%1: the option chooses what --all-tables exports; add --all-tables</source>
        <translation>%1: la opción elige qué exporta --all-tables; añada --all-tables</translation>
    </message>
    <message>
        <source>--schema: SOURCE &apos;%1&apos; is an SQLite database, which has no schemas; the option is for PostgreSQL</source>
        <translation>--schema: ORIGEN &apos;%1&apos; es una base de datos SQLite, que no tiene esquemas; la opción es para PostgreSQL</translation>
    </message>
    <message>
        <source>OUTPUT &apos;%1&apos;: a .csv file holds one sheet; several sources need a workbook of several sheets: %2</source>
        <translation>SALIDA &apos;%1&apos;: un archivo .csv contiene una sola hoja; varios orígenes necesitan un libro de varias hojas: %2</translation>
    </message>
    <message>
        <source>OUTPUT &apos;%1&apos;: a .csv file holds one sheet; --split-by need a workbook of several sheets: %2</source>
        <translation>SALIDA &apos;%1&apos;: un archivo .csv contiene una sola hoja; --split-by necesita un libro de varias hojas: %2</translation>
    </message>
    <message>
        <source>--open-mode %1: the in-process spreadsheet lives only as long as this run, so none is running to attach to; add --spreadsheet calc to use a running LibreOffice Calc</source>
        <translation>--open-mode %1: la hoja de cálculo en proceso solo vive mientras dura esta ejecución, así que no hay ninguna en marcha a la que unirse; añada --spreadsheet calc para usar un LibreOffice Calc en ejecución</translation>
    </message>
    <message>
        <source>too many arguments: SOURCE &apos;%1&apos; is a database, the one SOURCE of a run</source>
        <translation>demasiados argumentos: ORIGEN &apos;%1&apos; es una base de datos, el único ORIGEN de una ejecución</translation>
    </message>
    <message>
        <source>--%1 &apos;%2&apos;: %3 (expected Name,Size[,bold][,italic][,underline][,#RRGGBB])</source>
        <translation>--%1 &apos;%2&apos;: %3 (se esperaba Nombre,Tamaño[,bold][,italic][,underline][,#RRGGBB])</translation>
    </message>
    <message>
        <source>the font name is missing</source>
        <translation>falta el nombre de la fuente</translation>
    </message>
    <message>
        <source>the font name is longer than 255 bytes</source>
        <translation>el nombre de la fuente ocupa más de 255 bytes</translation>
    </message>
    <message>
        <source>font name</source>
        <translation>nombre de la fuente</translation>
    </message>
    <message>
        <source>the size is missing</source>
        <translation>falta el tamaño</translation>
    </message>
    <message>
        <source>the size must be a whole number of points from 1 to 409</source>
        <translation>el tamaño debe ser un número entero de puntos de 1 a 409</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not understood</source>
        <translation>&apos;%1&apos; no se entiende</translation>
    </message>
    <message>
        <source>record %1, field %2 holds a text of %3 characters</source>
        <translation>el registro %1, campo %2 contiene un texto de %3 caracteres</translation>
    </message>
    <message>
        <source>field %1: %2 text was cut to the %3 characters a cell holds.</source>
        <translation>campo %1: %2 texto se cortó a los %3 caracteres que admite una celda.</translation>
    </message>
    <message>
        <source>field %1: %2 texts were cut to the %3 characters a cell holds.</source>
        <translation>campo %1: %2 textos se cortaron a los %3 caracteres que admite una celda.</translation>
    </message>
    <message>
        <source>OUTPUT &apos;%1&apos; is %2</source>
        <translation>SALIDA &apos;%1&apos; es %2</translation>
    </message>
    <message>
        <source>the table %1 itself: writing it would destroy the table</source>
        <translation>la propia tabla %1: escribirla destruiría la tabla</translation>
    </message>
    <message>
        <source>the memo file %1 of the table: writing it would destroy the memo values</source>
        <translation>el archivo memo %1 de la tabla: escribirlo destruiría los valores memo</translation>
    </message>
    <message>
        <source>the database %1 itself: writing it would destroy the database</source>
        <translation>la propia base de datos %1: escribirla destruiría la base de datos</translation>
    </message>
    <message>
        <source>the file %1 of the database %2: writing it would damage the database</source>
        <translation>el archivo %1 de la base de datos %2: escribirlo dañaría la base de datos</translation>
    </message>
    <message>
        <source>the password in the URI is visible to other users in the process list; give it in PGPASSWORD or ~/.pgpass instead</source>
        <translation>la contraseña de la URI es visible para otros usuarios en la lista de procesos; indíquela en PGPASSWORD o en ~/.pgpass</translation>
    </message>
    <message>
        <source>the table %1</source>
        <translation>la tabla %1</translation>
    </message>
    <message>
        <source>%1 dBase tables</source>
        <translation>%1 tablas dBase</translation>
    </message>
    <message>
        <source>the table %1 is left out: the role may not read it</source>
        <translation>la tabla %1 se omite: el rol no puede leerla</translation>
    </message>
    <message>
        <source>the table %1 of %2</source>
        <translation>la tabla %1 de %2</translation>
    </message>
    <message>
        <source>--all-tables: the database %1 has no table or view to export</source>
        <translation>--all-tables: la base de datos %1 no tiene ninguna tabla ni vista que exportar</translation>
    </message>
    <message>
        <source>--all-tables: the database %1 has no table to export</source>
        <translation>--all-tables: la base de datos %1 no tiene ninguna tabla que exportar</translation>
    </message>
    <message>
        <source>--all-tables: the database %1 has no table or view to export in the schema %2</source>
        <translation>--all-tables: la base de datos %1 no tiene ninguna tabla ni vista que exportar en el esquema %2</translation>
    </message>
    <message>
        <source>--all-tables: the database %1 has no table to export in the schema %2</source>
        <translation>--all-tables: la base de datos %1 no tiene ninguna tabla que exportar en el esquema %2</translation>
    </message>
    <message>
        <source>the result of the query on %1</source>
        <translation>el resultado de la consulta sobre %1</translation>
    </message>
    <message>
        <source>--fields: %1 has no field named %2</source>
        <translation>--fields: %1 no tiene ningún campo llamado %2</translation>
    </message>
    <message>
        <source>the table %1 goes to the sheet &apos;%2&apos;</source>
        <translation>la tabla %1 va a la hoja &apos;%2&apos;</translation>
    </message>
    <message>
        <source>--sheet: %1 for %2; give it once per source, in order</source>
        <translation>--sheet: %1 para %2; indíquela una vez por origen, en orden</translation>
    </message>
    <message>
        <source>%1 name</source>
        <translation>%1 nombre</translation>
    </message>
    <message>
        <source>%1 names</source>
        <translation>%1 nombres</translation>
    </message>
    <message>
        <source>%1 source</source>
        <translation>%1 origen</translation>
    </message>
    <message>
        <source>%1 sources</source>
        <translation>%1 orígenes</translation>
    </message>
    <message>
        <source>--split-by %1: %2 has %3 distinct values, more than the %4 sheets a split makes</source>
        <translation>--split-by %1: %2 tiene %3 valores distintos, más que las %4 hojas que hace una división</translation>
    </message>
    <message>
        <source>--split-by: %1 has no field named %2</source>
        <translation>--split-by: %1 no tiene ningún campo llamado %2</translation>
    </message>
    <message>
        <source>OUTPUT &apos;%1&apos;: LibreOffice Calc writes text cells that begin with = + - @ as they are, without the apostrophe that keeps spreadsheets from running them as formulas; add --csv-raw to accept that, or use the in-process spreadsheet</source>
        <translation>SALIDA &apos;%1&apos;: LibreOffice Calc escribe tal cual las celdas de texto que empiezan por = + - @, sin el apóstrofo que impide que las hojas de cálculo las ejecuten como fórmulas; añada --csv-raw para aceptarlo, o use la hoja de cálculo en proceso</translation>
    </message>
    <message>
        <source>--sheet &apos;%1&apos;: given twice (sheet names compare without regard to case)</source>
        <translation>--sheet &apos;%1&apos;: indicada dos veces (los nombres de hoja se comparan sin distinguir mayúsculas)</translation>
    </message>
</context>
<context>
    <name>data</name>
    <message>
        <source>The code page &quot;%1&quot; is not known.</source>
        <translation>La página de códigos &quot;%1&quot; no es conocida.</translation>
    </message>
    <message>
        <source>%1: the dataset is not in edit or insert mode, so field %2 can&apos;t be changed.</source>
        <translation>%1: el conjunto de datos no está en modo de edición ni de inserción, así que el campo %2 no se puede cambiar.</translation>
    </message>
    <message>
        <source>%1: there is no field named %2.</source>
        <translation>%1: no hay ningún campo llamado %2.</translation>
    </message>
    <message>
        <source>%1: record %2 can&apos;t be read.</source>
        <translation>%1: no se puede leer el registro %2.</translation>
    </message>
    <message>
        <source>%1: Post needs the edit or insert mode.</source>
        <translation>%1: Post necesita el modo de edición o de inserción.</translation>
    </message>
    <message>
        <source>%1: there is no record to delete.</source>
        <translation>%1: no hay ningún registro que borrar.</translation>
    </message>
    <message>
        <source>The table</source>
        <translation>La tabla</translation>
    </message>
    <message>
        <source>it was opened read-only</source>
        <translation>se abrió solo para lectura</translation>
    </message>
    <message>
        <source>the file can&apos;t be written</source>
        <translation>no se puede escribir en el archivo</translation>
    </message>
    <message>
        <source>The table %1 can&apos;t be opened: %2.</source>
        <translation>No se puede abrir la tabla %1: %2.</translation>
    </message>
    <message>
        <source>its size can&apos;t be read</source>
        <translation>no se puede leer su tamaño</translation>
    </message>
    <message>
        <source>The table %1 can&apos;t be used: %2 (%3).</source>
        <translation>No se puede usar la tabla %1: %2 (%3).</translation>
    </message>
    <message>
        <source>The table %1 changed or was cut short while being read: it ends before byte %2.</source>
        <translation>La tabla %1 cambió o se acortó mientras se leía: termina antes del byte %2.</translation>
    </message>
    <message>
        <source>reading at byte %1 failed</source>
        <translation>falló la lectura en el byte %1</translation>
    </message>
    <message>
        <source>writing at byte %1 failed</source>
        <translation>falló la escritura en el byte %1</translation>
    </message>
    <message>
        <source>the file is damaged (it holds fewer records than its header claims)</source>
        <translation>el archivo está dañado (tiene menos registros de los que indica su cabecera)</translation>
    </message>
    <message>
        <source>it holds records past the count in its header</source>
        <translation>tiene registros más allá de la cuenta de su cabecera</translation>
    </message>
    <message>
        <source>the record could not be saved</source>
        <translation>no se pudo guardar el registro</translation>
    </message>
    <message>
        <source>the table holds the most records it can</source>
        <translation>la tabla ya tiene el máximo de registros que admite</translation>
    </message>
    <message>
        <source>the new record could not be saved</source>
        <translation>no se pudo guardar el registro nuevo</translation>
    </message>
    <message>
        <source>the record count could not be saved</source>
        <translation>no se pudo guardar la cuenta de registros</translation>
    </message>
    <message>
        <source>the deletion could not be saved</source>
        <translation>no se pudo guardar el borrado</translation>
    </message>
    <message>
        <source>The memo file</source>
        <translation>El archivo memo</translation>
    </message>
    <message>
        <source>The memo file %1 can&apos;t be opened.</source>
        <translation>No se puede abrir el archivo memo %1.</translation>
    </message>
    <message>
        <source>The memo file %1 is damaged: its header is incomplete.</source>
        <translation>El archivo memo %1 está dañado: su cabecera está incompleta.</translation>
    </message>
    <message>
        <source>%1 %2 can&apos;t be opened: it is not a regular file.</source>
        <translation>%1 %2 no se puede abrir: no es un archivo normal.</translation>
    </message>
    <message>
        <source>%1: %2 can&apos;t be changed while the table is open.</source>
        <translation>%1: %2 no se puede cambiar mientras la tabla está abierta.</translation>
    </message>
    <message>
        <source>The table %1</source>
        <translation>La tabla %1</translation>
    </message>
    <message>
        <source>%1: no table name is set.</source>
        <translation>%1: no se ha indicado el nombre de la tabla.</translation>
    </message>
    <message>
        <source>The code page file</source>
        <translation>El archivo de página de códigos</translation>
    </message>
    <message>
        <source>The code page file %1 names an unknown code page &quot;%2&quot;; the header&apos;s code page is used.</source>
        <translation>El archivo de página de códigos %1 indica una página de códigos desconocida &quot;%2&quot;; se usa la página de códigos de la cabecera.</translation>
    </message>
    <message>
        <source>The memo file %1 can&apos;t be opened: it is not a regular file.</source>
        <translation>No se puede abrir el archivo memo %1: no es un archivo normal.</translation>
    </message>
    <message>
        <source>%1 Memo values read as empty.</source>
        <translation>%1 Los valores memo se leen vacíos.</translation>
    </message>
    <message>
        <source>The memo file of the table %1 is missing: as a %2 table it keeps its memos in %3, and %4 beside it is a %5 memo file, which it does not use; memo values read as empty.</source>
        <translation>Falta el archivo memo de la tabla %1: como tabla %2 guarda sus memos en %3, y %4, a su lado, es un archivo memo de %5, que no usa; los valores memo se leen vacíos.</translation>
    </message>
    <message>
        <source>The memo file of the table %1 is missing; memo values read as empty.</source>
        <translation>Falta el archivo memo de la tabla %1; los valores memo se leen vacíos.</translation>
    </message>
    <message>
        <source>The table %1, record %2, field %3: the memo lies outside the memo file %4; it reads as empty.</source>
        <translation>La tabla %1, registro %2, campo %3: el memo queda fuera del archivo memo %4; se lee vacío.</translation>
    </message>
    <message>
        <source>The table %1, record %2, field %3 holds &quot;%4&quot;, which is no valid value; it reads as empty.</source>
        <translation>La tabla %1, registro %2, campo %3 contiene &quot;%4&quot;, que no es un valor válido; se lee vacío.</translation>
    </message>
    <message>
        <source>The table %1, field %2 holds numbers of more than 15 significant digits, such as %3 in record %4; they are read rounded to the nearest double.</source>
        <translation>La tabla %1, campo %2 contiene números de más de 15 cifras significativas, como %3 en el registro %4; se leen redondeados al double más cercano.</translation>
    </message>
    <message>
        <source>The table %1 can&apos;t be changed: %2.</source>
        <translation>No se puede cambiar la tabla %1: %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not %2; exported as text.</source>
        <translation>&quot;%1&quot; no es %2; se exporta como texto.</translation>
    </message>
    <message>
        <source>fractions of a second past the millisecond are dropped (the first such value of the field; later ones are not reported).</source>
        <translation>se descartan las fracciones de segundo por debajo del milisegundo (el primer valor así del campo; los siguientes no se informan).</translation>
    </message>
    <message>
        <source>record %1, field %2: %3</source>
        <translation>registro %1, campo %2: %3</translation>
    </message>
    <message>
        <source>the query ran longer than its time limit of %1 second.</source>
        <translation>la consulta duró más que su límite de %1 segundo.</translation>
    </message>
    <message>
        <source>the query ran longer than its time limit of %1 seconds.</source>
        <translation>la consulta duró más que su límite de %1 segundos.</translation>
    </message>
    <message>
        <source>a finite number</source>
        <translation>un número finito</translation>
    </message>
    <message>
        <source>a date from the year 1 to 9999</source>
        <translation>una fecha del año 1 al 9999</translation>
    </message>
    <message>
        <source>a date and time from the year 1 to 9999</source>
        <translation>una fecha y hora del año 1 al 9999</translation>
    </message>
    <message>
        <source>a value of its type</source>
        <translation>un valor de su tipo</translation>
    </message>
    <message>
        <source>the PostgreSQL driver of Qt SQL (libqt6sql6-psql) is not installed.</source>
        <translation>el controlador PostgreSQL de Qt SQL (libqt6sql6-psql) no está instalado.</translation>
    </message>
    <message>
        <source>the connection has no PostgreSQL handle.</source>
        <translation>la conexión no tiene un manejador de PostgreSQL.</translation>
    </message>
    <message>
        <source>the statement returns no records.</source>
        <translation>la sentencia no devuelve registros.</translation>
    </message>
    <message>
        <source>a whole number of 32 bits</source>
        <translation>un número entero de 32 bits</translation>
    </message>
    <message>
        <source>a whole number of 64 bits</source>
        <translation>un número entero de 64 bits</translation>
    </message>
    <message>
        <source>a date (yyyy-mm-dd, or a Julian day or Unix time at midnight)</source>
        <translation>una fecha (aaaa-mm-dd, o un día juliano o un tiempo Unix a medianoche)</translation>
    </message>
    <message>
        <source>a date and time (yyyy-mm-dd hh:mm:ss, a Julian day or a Unix time)</source>
        <translation>una fecha y hora (aaaa-mm-dd hh:mm:ss, un día juliano o un tiempo Unix)</translation>
    </message>
    <message>
        <source>a time (hh:mm:ss)</source>
        <translation>una hora (hh:mm:ss)</translation>
    </message>
    <message>
        <source>a boolean (0 or 1)</source>
        <translation>un booleano (0 o 1)</translation>
    </message>
    <message>
        <source>binary data</source>
        <translation>datos binarios</translation>
    </message>
    <message>
        <source>text</source>
        <translation>texto</translation>
    </message>
    <message>
        <source>the SQLite driver of Qt SQL (libqt6sql6-sqlite) is not installed.</source>
        <translation>el controlador SQLite de Qt SQL (libqt6sql6-sqlite) no está instalado.</translation>
    </message>
    <message>
        <source>the connection has no SQLite handle.</source>
        <translation>la conexión no tiene un manejador de SQLite.</translation>
    </message>
    <message>
        <source>the database file does not exist.</source>
        <translation>el archivo de la base de datos no existe.</translation>
    </message>
    <message>
        <source>not a file.</source>
        <translation>no es un archivo.</translation>
    </message>
    <message>
        <source>not an SQLite database (the file does not start with &quot;SQLite format 3&quot;).</source>
        <translation>no es una base de datos SQLite (el archivo no empieza por &quot;SQLite format 3&quot;).</translation>
    </message>
    <message>
        <source>the query is empty.</source>
        <translation>la consulta está vacía.</translation>
    </message>
    <message>
        <source>SQL error: the statement would change the database: the query may only read.</source>
        <translation>error de SQL: la sentencia cambiaría la base de datos: la consulta solo puede leer.</translation>
    </message>
    <message>
        <source>the query holds more than one statement; only one can be run.</source>
        <translation>la consulta contiene más de una sentencia; solo se puede ejecutar una.</translation>
    </message>
    <message>
        <source>The table %1 is damaged: %2.</source>
        <translation>La tabla %1 está dañada: %2.</translation>
    </message>
    <message>
        <source>The table %1 has field %2 of type &apos;%3&apos;, which this program can&apos;t read.</source>
        <translation>La tabla %1 tiene el campo %2 de tipo &apos;%3&apos;, que este programa no puede leer.</translation>
    </message>
    <message>
        <source>The file %1 is not a dBase table this program can read (version byte %2).</source>
        <translation>El archivo %1 no es una tabla dBase que este programa pueda leer (byte de versión %2).</translation>
    </message>
    <message>
        <source>the record length is 0</source>
        <translation>la longitud del registro es 0</translation>
    </message>
    <message>
        <source>the field descriptors have no 0x0D terminator</source>
        <translation>los descriptores de campo no tienen el terminador 0x0D</translation>
    </message>
    <message>
        <source>it has no field descriptors</source>
        <translation>no tiene descriptores de campo</translation>
    </message>
    <message>
        <source>it has no fields</source>
        <translation>no tiene campos</translation>
    </message>
    <message>
        <source>The value for field %1 %2.</source>
        <translation>El valor para el campo %1 %2.</translation>
    </message>
    <message>
        <source>is not a finite number</source>
        <translation>no es un número finito</translation>
    </message>
    <message>
        <source>is not a date</source>
        <translation>no es una fecha</translation>
    </message>
    <message>
        <source>is out of the date range</source>
        <translation>está fuera del intervalo de fechas</translation>
    </message>
    <message>
        <source>is not a valid date</source>
        <translation>no es una fecha válida</translation>
    </message>
    <message>
        <source>is not a logical value</source>
        <translation>no es un valor lógico</translation>
    </message>
    <message>
        <source>can&apos;t be turned into text</source>
        <translation>no se puede convertir en texto</translation>
    </message>
    <message>
        <source>is not a whole number between -2147483648 and 2147483647</source>
        <translation>no es un número entero entre -2147483648 y 2147483647</translation>
    </message>
    <message>
        <source>is out of the currency range</source>
        <translation>está fuera del intervalo de moneda</translation>
    </message>
    <message>
        <source>is not a date and time</source>
        <translation>no es una fecha y hora</translation>
    </message>
    <message>
        <source>can&apos;t be written to a field of this type</source>
        <translation>no se puede escribir en un campo de este tipo</translation>
    </message>
    <message>
        <source>can&apos;t connect: %1</source>
        <translation>no se puede conectar: %1</translation>
    </message>
    <message>
        <source>not a valid connection URI: %1.</source>
        <translation>no es una URI de conexión válida: %1.</translation>
    </message>
    <message>
        <source>The table %1: memo field %2 can&apos;t be given new text by this program.</source>
        <translation>La tabla %1: este programa no puede dar texto nuevo al campo memo %2.</translation>
    </message>
    <message>
        <source>%1: the dataset it shows is not open.</source>
        <translation>%1: el conjunto de datos que muestra no está abierto.</translation>
    </message>
    <message>
        <source>%1: a view of records is read-only.</source>
        <translation>%1: una vista de registros es de solo lectura.</translation>
    </message>
    <message>
        <source>The table %1 holds %2 complete record after the %3 its header counts; it is not read.</source>
        <translation>La tabla %1 contiene %2 registro completo después de los %3 que cuenta su cabecera; no se lee.</translation>
    </message>
    <message>
        <source>The table %1 holds %2 complete records after the %3 its header counts; they are not read.</source>
        <translation>La tabla %1 contiene %2 registros completos después de los %3 que cuenta su cabecera; no se leen.</translation>
    </message>
    <message>
        <source>field %1 (type %2) %3</source>
        <translation>el campo %1 (tipo %2) %3</translation>
    </message>
    <message>
        <source>is %1 wide, more than 20</source>
        <translation>tiene una anchura de %1, más de 20</translation>
    </message>
    <message>
        <source>has %1 decimals for a width of %2</source>
        <translation>tiene %1 decimales para una anchura de %2</translation>
    </message>
    <message>
        <source>is %1 wide instead of 8</source>
        <translation>tiene una anchura de %1 en lugar de 8</translation>
    </message>
    <message>
        <source>is %1 wide instead of 1</source>
        <translation>tiene una anchura de %1 en lugar de 1</translation>
    </message>
    <message>
        <source>is %1 wide instead of 10 or 4</source>
        <translation>tiene una anchura de %1 en lugar de 10 o 4</translation>
    </message>
    <message>
        <source>is %1 wide instead of 4</source>
        <translation>tiene una anchura de %1 en lugar de 4</translation>
    </message>
    <message>
        <source>it holds %1 bytes, fewer than the 32 bytes of a header</source>
        <translation>contiene %1 bytes, menos que los 32 bytes de una cabecera</translation>
    </message>
    <message>
        <source>the header length %1 is too small for one field</source>
        <translation>la longitud de cabecera %1 es demasiado pequeña para un campo</translation>
    </message>
    <message>
        <source>the header length %1 runs past the end of the file</source>
        <translation>la longitud de cabecera %1 pasa del final del fichero</translation>
    </message>
    <message>
        <source>the name of field %1 has no terminating NUL</source>
        <translation>el nombre del campo %1 no termina en NUL</translation>
    </message>
    <message>
        <source>field %1 has no name</source>
        <translation>el campo %1 no tiene nombre</translation>
    </message>
    <message>
        <source>field %1 has length 0</source>
        <translation>el campo %1 tiene longitud 0</translation>
    </message>
    <message>
        <source>field %1 runs past the end of the %2-byte record</source>
        <translation>el campo %1 pasa del final del registro de %2 bytes</translation>
    </message>
    <message>
        <source>the record length %1 is not 1 + the sum of the field lengths (%2)</source>
        <translation>la longitud de registro %1 no es 1 + la suma de las longitudes de los campos (%2)</translation>
    </message>
    <message>
        <source>The table %1 claims %2 records but holds only %3 complete ones; the rest is missing.</source>
        <translation>La tabla %1 declara %2 registros pero solo contiene %3 completos; falta el resto.</translation>
    </message>
    <message>
        <source>The PostgreSQL client library cannot be loaded: %1</source>
        <translation>No se puede cargar la biblioteca cliente de PostgreSQL: %1</translation>
    </message>
    <message>
        <source>The PostgreSQL client library lacks %1</source>
        <translation>A la biblioteca cliente de PostgreSQL le falta %1</translation>
    </message>
    <message>
        <source>%1: %2 can&apos;t change while the query is open.</source>
        <translation>%1: %2 no puede cambiar mientras la consulta está abierta.</translation>
    </message>
    <message>
        <source>%1: the query has neither SQL nor a table name.</source>
        <translation>%1: la consulta no tiene ni SQL ni nombre de tabla.</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a table name.</source>
        <translation>%1: &quot;%2&quot; no es un nombre de tabla.</translation>
    </message>
    <message>
        <source>%1: no database is named.</source>
        <translation>%1: no se ha indicado ninguna base de datos.</translation>
    </message>
    <message>
        <source>%1: the query returned fewer records (%2) than it counted (%3).</source>
        <translation>%1: la consulta devolvió menos registros (%2) de los que contó (%3).</translation>
    </message>
    <message>
        <source>%1: the query&apos;s records are read forward only; record %2 can&apos;t be reached from record %3.</source>
        <translation>%1: los registros de la consulta solo se leen hacia delante; no se puede llegar al registro %2 desde el registro %3.</translation>
    </message>
    <message>
        <source>%1: the query&apos;s records are read forward only; record %2 can&apos;t be read by its number.</source>
        <translation>%1: los registros de la consulta solo se leen hacia delante; el registro %2 no se puede leer por su número.</translation>
    </message>
    <message>
        <source>%1: the query is read-only; its records can&apos;t be changed.</source>
        <translation>%1: la consulta es de solo lectura; sus registros no se pueden cambiar.</translation>
    </message>
</context>
<context>
    <name>exceldatos</name>
    <message>
        <source>the spreadsheet application has no %1</source>
        <translation>la aplicación de hoja de cálculo no tiene %1</translation>
    </message>
    <message>
        <source>active window</source>
        <translation>ventana activa</translation>
    </message>
    <message>
        <source>%1 records and %2 head lines from row %3 need the rows down to %4, but a worksheet ends at row %5; the option eoContinueSheets goes on in new worksheets</source>
        <translation>%1 registros y %2 líneas de cabecera desde la fila %3 necesitan las filas hasta la %4, pero una hoja termina en la fila %5; la opción eoContinueSheets sigue en hojas nuevas</translation>
    </message>
    <message>
        <source>Record %1: the worksheet &apos;%2&apos; ends at row %3, which leaves no row below the head lines</source>
        <translation>Registro %1: la hoja &apos;%2&apos; termina en la fila %3, lo que no deja ninguna fila bajo las líneas de cabecera</translation>
    </message>
    <message>
        <source>Record %1: the worksheet &apos;%2&apos; ends at row %3; the option eoContinueSheets goes on in new worksheets</source>
        <translation>Registro %1: la hoja &apos;%2&apos; termina en la fila %3; la opción eoContinueSheets sigue en hojas nuevas</translation>
    </message>
    <message>
        <source>active workbook</source>
        <translation>libro activo</translation>
    </message>
    <message>
        <source>active sheet</source>
        <translation>hoja activa</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>error desconocido</translation>
    </message>
    <message>
        <source>added worksheet</source>
        <translation>hoja añadida</translation>
    </message>
</context>
<context>
    <name>forms</name>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>Se ha producido un error inesperado.</translation>
    </message>
</context>
<context>
    <name>providers</name>
    <message>
        <source>%1 cannot be used: its plugin cannot be loaded (%2)</source>
        <translation>No se puede usar %1: no se puede cargar su complemento (%2)</translation>
    </message>
    <message>
        <source>LibreOffice Calc cannot be used: the plugin %1 has no entry point %2</source>
        <translation>No se puede usar LibreOffice Calc: el complemento %1 no tiene el punto de entrada %2</translation>
    </message>
    <message>
        <source>the in-process spreadsheet</source>
        <translation>la hoja de cálculo en proceso</translation>
    </message>
    <message>
        <source>unknown spreadsheet &apos;%1&apos; (known: %2)</source>
        <translation>hoja de cálculo desconocida &apos;%1&apos; (conocidas: %2)</translation>
    </message>
    <message>
        <source>this build has no %1 provider (when it was built: %2)</source>
        <translation>esta compilación no tiene el proveedor %1 (al compilarla: %2)</translation>
    </message>
</context>
<context>
    <name>spreadsheet</name>
    <message>
        <source>The workbook &apos;%1&apos; has been closed</source>
        <translation>El libro &apos;%1&apos; se ha cerrado</translation>
    </message>
    <message>
        <source>Cannot save the workbook &apos;%1&apos; as &apos;%2&apos;: a workbook named &apos;%3&apos; is already open. Close it or choose another name.</source>
        <translation>No se puede guardar el libro &apos;%1&apos; como &apos;%2&apos;: ya hay abierto un libro llamado &apos;%3&apos;. Ciérrelo o elija otro nombre.</translation>
    </message>
    <message>
        <source>AutoFilter needs a range with data: the cell %1 and those around it are empty</source>
        <translation>AutoFilter necesita un rango con datos: la celda %1 y las que la rodean están vacías</translation>
    </message>
    <message>
        <source>Too many different cell formats in the workbook (at most 64000)</source>
        <translation>Demasiados formatos de celda distintos en el libro (como mucho 64000)</translation>
    </message>
</context>
<context>
    <name>surface</name>
    <message>
        <source>column</source>
        <translation>columna</translation>
    </message>
    <message>
        <source>row</source>
        <translation>fila</translation>
    </message>
    <message>
        <source>window</source>
        <translation>ventana</translation>
    </message>
    <message>
        <source>workbook</source>
        <translation>libro</translation>
    </message>
    <message>
        <source>sheet</source>
        <translation>hoja</translation>
    </message>
    <message>
        <source>the sheet &apos;%1&apos; has more than %2 rows or %3 columns, more than %4 holds.</source>
        <translation>la hoja &apos;%1&apos; tiene más de %2 filas o %3 columnas, más de lo que admite %4.</translation>
    </message>
    <message>
        <source>ColorIndex takes 1 to 56 or -4142 (none), not %1</source>
        <translation>ColorIndex admite de 1 a 56 o -4142 (ninguno), no %1</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a colour</source>
        <translation>&apos;%1&apos; no es un color</translation>
    </message>
    <message>
        <source>The value %1 (hexadecimal) is not a colour</source>
        <translation>El valor %1 (hexadecimal) no es un color</translation>
    </message>
    <message>
        <source>an .xlsx file</source>
        <translation>un archivo .xlsx</translation>
    </message>
    <message>
        <source>an .xls file</source>
        <translation>un archivo .xls</translation>
    </message>
    <message>
        <source>an .ods file</source>
        <translation>un archivo .ods</translation>
    </message>
    <message>
        <source>The object invoked has disconnected from its clients</source>
        <translation>El objeto invocado se ha desconectado de sus clientes</translation>
    </message>
    <message>
        <source>The object invoked has disconnected from its clients: %1</source>
        <translation>El objeto invocado se ha desconectado de sus clientes: %1</translation>
    </message>
    <message>
        <source>Row %1 is outside the worksheet (1 to 1048576)</source>
        <translation>La fila %1 está fuera de la hoja (de 1 a 1048576)</translation>
    </message>
    <message>
        <source>Column %1 is outside the worksheet (1 to 16384)</source>
        <translation>La columna %1 está fuera de la hoja (de 1 a 16384)</translation>
    </message>
    <message>
        <source>A cell cannot hold an undefined date</source>
        <translation>Una celda no puede contener una fecha indefinida</translation>
    </message>
    <message>
        <source>A cell cannot hold an infinite or undefined number</source>
        <translation>Una celda no puede contener un número infinito o indefinido</translation>
    </message>
    <message>
        <source>A cell cannot hold an automation object</source>
        <translation>Una celda no puede contener un objeto de automatización</translation>
    </message>
    <message>
        <source>A sheet name cannot be empty</source>
        <translation>El nombre de una hoja no puede estar vacío</translation>
    </message>
    <message>
        <source>The sheet name &apos;%1&apos; is longer than %2 characters</source>
        <translation>El nombre de hoja &apos;%1&apos; tiene más de %2 caracteres</translation>
    </message>
    <message>
        <source>The sheet name &apos;%1&apos; contains one of the characters [ ] : * ? / \</source>
        <translation>El nombre de hoja &apos;%1&apos; contiene uno de los caracteres [ ] : * ? / \</translation>
    </message>
    <message>
        <source>The sheet name &apos;%1&apos; cannot start or end with an apostrophe</source>
        <translation>El nombre de hoja &apos;%1&apos; no puede empezar ni terminar con un apóstrofo</translation>
    </message>
    <message>
        <source>A sheet named &apos;%1&apos; already exists in the workbook &apos;%2&apos;</source>
        <translation>Ya existe una hoja llamada &apos;%1&apos; en el libro &apos;%2&apos;</translation>
    </message>
    <message>
        <source>Argument %1 of &apos;Add&apos; must be a sheet of the workbook &apos;%2&apos;</source>
        <translation>El argumento %1 de &apos;Add&apos; debe ser una hoja del libro &apos;%2&apos;</translation>
    </message>
    <message>
        <source>Subscript out of range: there is no %1 named &apos;%2&apos;</source>
        <translation>Subíndice fuera del intervalo: no hay %1 con el nombre &apos;%2&apos;</translation>
    </message>
    <message>
        <source>Subscript out of range: there is no %1 %2 (there are %3)</source>
        <translation>Subíndice fuera del intervalo: no hay %1 %2 (hay %3)</translation>
    </message>
    <message>
        <source>The value of %1 cells cannot be read at once: read it cell by cell</source>
        <translation>El valor de %1 celdas no se puede leer de una vez: léalo celda a celda</translation>
    </message>
    <message>
        <source>There is no %1 %2 in the range</source>
        <translation>No hay %1 %2 en el rango</translation>
    </message>
    <message>
        <source>AutoFit needs whole columns or rows, or a range&apos;s Columns or Rows</source>
        <translation>AutoFit necesita columnas o filas enteras, o Columns o Rows de un rango</translation>
    </message>
    <message>
        <source>A column width must be between 0 and 255 characters, not %1</source>
        <translation>El ancho de una columna debe estar entre 0 y 255 caracteres, no %1</translation>
    </message>
    <message>
        <source>A row height must be between 0 and 409 points, not %1</source>
        <translation>El alto de una fila debe estar entre 0 y 409 puntos, no %1</translation>
    </message>
    <message>
        <source>%1 must be between %2 and %3, not %4</source>
        <translation>%1 debe estar entre %2 y %3, no %4</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a font name</source>
        <translation>&apos;%1&apos; no es un nombre de fuente</translation>
    </message>
    <message>
        <source>A number format has at most 255 characters, not %1</source>
        <translation>Un formato de número tiene como mucho 255 caracteres, no %1</translation>
    </message>
    <message>
        <source>A font size must be between 1 and 409 points, not %1</source>
        <translation>El tamaño de una fuente debe estar entre 1 y 409 puntos, no %1</translation>
    </message>
    <message>
        <source>Borders takes 7 (left), 8 (top), 9 (bottom) or 10 (right) for a cell, not %1</source>
        <translation>Borders admite 7 (izquierda), 8 (arriba), 9 (abajo) o 10 (derecha) para una celda, no %1</translation>
    </message>
    <message>
        <source>LineStyle takes 1, -4115, -4118, -4119 or -4142, not %1</source>
        <translation>LineStyle admite 1, -4115, -4118, -4119 o -4142, no %1</translation>
    </message>
    <message>
        <source>Weight takes 1, 2, -4138 or 4, not %1</source>
        <translation>Weight admite 1, 2, -4138 o 4, no %1</translation>
    </message>
    <message>
        <source>SaveAs needs a file name</source>
        <translation>SaveAs necesita un nombre de archivo</translation>
    </message>
    <message>
        <source>AutoFilterMode can only be set to False: use a range&apos;s AutoFilter to add a filter</source>
        <translation>AutoFilterMode solo admite False: use AutoFilter de un rango para añadir un filtro</translation>
    </message>
    <message>
        <source>%1 takes ranges of its own worksheet</source>
        <translation>%1 admite rangos de su propia hoja</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a cell address</source>
        <translation>&apos;%1&apos; no es una dirección de celda</translation>
    </message>
    <message>
        <source>&apos;%1&apos; does not name columns</source>
        <translation>&apos;%1&apos; no nombra columnas</translation>
    </message>
    <message>
        <source>&apos;%1&apos; does not name rows</source>
        <translation>&apos;%1&apos; no nombra filas</translation>
    </message>
</context>
<context>
    <name>writers</name>
    <message>
        <source>holds a character (U+FFFE or U+FFFF) that an .ods file cannot hold.</source>
        <translation>contiene un carácter (U+FFFE o U+FFFF) que un archivo .ods no admite.</translation>
    </message>
    <message>
        <source>is not valid UTF-8.</source>
        <translation>no es UTF-8 válido.</translation>
    </message>
    <message>
        <source>contains a control character.</source>
        <translation>contiene un carácter de control.</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos; %3</source>
        <translation>%1 &apos;%2&apos; %3</translation>
    </message>
    <message>
        <source>the sheet name</source>
        <translation>el nombre de la hoja</translation>
    </message>
    <message>
        <source>the sheet name &apos;%1&apos; is not valid.</source>
        <translation>el nombre de hoja &apos;%1&apos; no es válido.</translation>
    </message>
    <message>
        <source>the font name</source>
        <translation>el nombre de la fuente</translation>
    </message>
    <message>
        <source>the cell is outside the 1,048,576 rows and 16,384 columns of a sheet.</source>
        <translation>la celda está fuera de las 1.048.576 filas y 16.384 columnas de una hoja.</translation>
    </message>
    <message>
        <source>the number is infinite or undefined.</source>
        <translation>el número es infinito o indefinido.</translation>
    </message>
    <message>
        <source>the text is not valid UTF-8.</source>
        <translation>el texto no es UTF-8 válido.</translation>
    </message>
    <message>
        <source>the text %1</source>
        <translation>el texto %1</translation>
    </message>
    <message>
        <source>the text holds a control character (%1) that an .ods file cannot hold.</source>
        <translation>el texto contiene un carácter de control (%1) que un archivo .ods no admite.</translation>
    </message>
    <message>
        <source>the folder &apos;%1&apos; does not exist.</source>
        <translation>la carpeta &apos;%1&apos; no existe.</translation>
    </message>
    <message>
        <source>the folder &apos;%1&apos; is not writable.</source>
        <translation>no se puede escribir en la carpeta &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>the file is read-only.</source>
        <translation>el archivo es de solo lectura.</translation>
    </message>
    <message>
        <source>the file type &apos;.%1&apos; is not supported (use %2).</source>
        <translation>el tipo de archivo &apos;.%1&apos; no está admitido (use %2).</translation>
    </message>
    <message>
        <source>the workbook has no sheets.</source>
        <translation>el libro no tiene hojas.</translation>
    </message>
    <message>
        <source>Cannot save the workbook as &apos;%1&apos;: %2</source>
        <translation>No se puede guardar el libro como &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>the folder does not exist.</source>
        <translation>la carpeta no existe.</translation>
    </message>
    <message>
        <source>permission denied.</source>
        <translation>permiso denegado.</translation>
    </message>
    <message>
        <source>the disk is full.</source>
        <translation>el disco está lleno.</translation>
    </message>
    <message>
        <source>The sheet &apos;%1&apos; of &apos;%2&apos; has dates before 1900, which the file cannot hold as dates: they are written as text (yyyy-mm-dd).</source>
        <translation>La hoja &apos;%1&apos; de &apos;%2&apos; tiene fechas anteriores a 1900, que el archivo no admite como fechas: se escriben como texto (aaaa-mm-dd).</translation>
    </message>
    <message>
        <source>holds a character (U+FFFE or U+FFFF) that an .xlsx file cannot hold.</source>
        <translation>contiene un carácter (U+FFFE o U+FFFF) que un archivo .xlsx no admite.</translation>
    </message>
    <message>
        <source>the text has %1 characters, more than the %2 a cell of this file holds.</source>
        <translation>el texto tiene %1 caracteres, más de los %2 que admite una celda de este archivo.</translation>
    </message>
    <message>
        <source>cell %1 of sheet &apos;%2&apos;: %3</source>
        <translation>celda %1 de la hoja &apos;%2&apos;: %3</translation>
    </message>
    <message>
        <source>the file could not be written.</source>
        <translation>no se pudo escribir el archivo.</translation>
    </message>
    <message>
        <source>the sheet name &apos;%1&apos; is longer than 31 characters.</source>
        <translation>el nombre de hoja &apos;%1&apos; tiene más de 31 caracteres.</translation>
    </message>
    <message>
        <source>the font name &apos;%1&apos; is longer than 255 characters.</source>
        <translation>el nombre de fuente &apos;%1&apos; tiene más de 255 caracteres.</translation>
    </message>
    <message>
        <source>the workbook uses more cell formats than an .xls file holds.</source>
        <translation>el libro usa más formatos de celda de los que admite un archivo .xls.</translation>
    </message>
    <message>
        <source>the workbook is too large for an .xls file.</source>
        <translation>el libro es demasiado grande para un archivo .xls.</translation>
    </message>
    <message>
        <source> or </source>
        <translation> o </translation>
    </message>
</context>
</TS>
