-- Values of every kind a typed export tells apart, declared as SQLite schemas declare them. The
-- first record holds values; the second NULLs, and the times that give the column [hh]:mm:ss.
CREATE TABLE tipos (
    entero INTEGER,
    grande BIGINT,
    libre NUMERIC,
    importe NUMERIC(10, 2),
    ancho DECIMAL(20, 0),
    real REAL,
    dinero MONEY,
    activo BOOLEAN,
    dia DATE,
    momento DATETIME,
    medianoche TIMESTAMP,
    juliano DATETIME,
    unix DATETIME,
    hora TIME,
    datos BLOB,
    texto TEXT
);
INSERT INTO tipos VALUES (-7, 123456789012345, 14, 1500.25, 9007199254740993, 0.1, 1234.5, 1,
    '2006-11-25', '2006-11-25 18:57:05.588', '2005-07-27 00:00:00',
    julianday('2006-11-25 18:57:05'), 1164481025, '00:00:00', x'000102', 'Ñandú, 😀');
INSERT INTO tipos (entero, hora) VALUES (3, '24:00:00');
