-- Values of every kind a typed export tells apart, in PostgreSQL's types. The first record holds
-- values; the second NULLs, and the times that give the column [hh]:mm:ss.
CREATE TYPE estado AS ENUM ('alta', 'baja');
CREATE TABLE tipos (
    entero integer,
    grande bigint,
    libre numeric,
    importe numeric(10, 2),
    ancho numeric(20, 0),
    real double precision,
    dinero money,
    activo boolean,
    dia date,
    momento timestamp(6),
    medianoche timestamp,
    zona timestamptz,
    hora time,
    datos bytea,
    estado estado,
    lista integer[],
    texto text
);
INSERT INTO tipos VALUES (-7, 123456789012345, 14, 1500.25, 9007199254740993, 0.1, 1234.5, true,
    '2006-11-25', '2006-11-25 18:57:05.588', '2005-07-27 00:00:00',
    '2024-07-01 12:00:00+00', '00:00:00', '\x000102', 'alta', '{1,2}', 'Ñandú, 😀');
INSERT INTO tipos (entero, hora) VALUES (3, '24:00:00');
