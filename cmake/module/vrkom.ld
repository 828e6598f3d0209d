/* Places the registration table's section right after .data.rel.ro, inside the
   GNU_RELRO segment: the dynamic loader relocates the function address in it and
   then makes the segment read-only. INSERT keeps the default script for the rest. */
SECTIONS
{
  vrkom : { KEEP(*(vrkom)) }
}
INSERT AFTER .data.rel.ro;
