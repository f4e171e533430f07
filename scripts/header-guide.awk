# Turns a C header of this library into the guide's list of its interface:
# "=====" section comments become headings, "-- x --" comments subheadings
# (shown only when a prototype follows),
# every WINAPI prototype a line with the comment just above it (its
# contract), every record its name, size and comment.
#   awk -f header-guide.awk kwil.h
function flush_text(s) { gsub(/[ \t]+/, " ", s); sub(/^ /, "", s); sub(/ $/, "", s); return s }
function heading(s) {
    s = flush_text(s); gsub(/=+/, "", s); gsub(/^-+ */, "", s); gsub(/ *-+$/, "", s); return flush_text(s)
}
BEGIN { comment = ""; last = ""; last_end = -10; in_comment = 0; proto = ""; in_proto = 0 }
{
    line = $0
    if (in_proto) {
        proto = proto " " line
        if (line ~ /;/) { emit_proto(); }
        next
    }
    if (in_comment) {
        text = line
        if (text ~ /\*\//) { sub(/\*\/.*/, "", text); comment = comment " " text; in_comment = 0; end_comment() }
        else comment = comment " " text
        next
    }
    if (line ~ /^[ \t]*\/\*/) {
        text = line; sub(/^[ \t]*\/\*/, "", text)
        if (text ~ /\*\//) { sub(/\*\/.*/, "", text); comment = text; end_comment() }
        else { comment = text; in_comment = 1 }
        next
    }
    if (line ~ /WINAPI [A-Za-z_0-9]+\(/) {
        proto = line; proto_start = NR
        if (line ~ /;/) emit_proto(); else in_proto = 1
        next
    }
    if (line ~ /^typedef struct [A-Za-z_0-9]+ \{/) {
        name = line; sub(/^typedef struct /, "", name); sub(/ .*/, "", name)
        records[++nrec] = name
        record_text[name] = (last_end == NR - 1 || last_end == NR - 2) ? flush_text(last) : ""
        next
    }
    if (line ~ /KWIL_LAYOUT\(sizeof\(/) {
        n = line; sub(/.*sizeof\(/, "", n); name = n; sub(/\).*/, "", name)
        size = n; sub(/^[^=]*== */, "", size); sub(/[^0-9].*/, "", size)
        record_size[name] = size
    }
    if (line !~ /^[ \t]*$/ && line !~ /^#define/) last_end = -10
}
function end_comment() {
    t = flush_text(comment)
    if (t ~ /^=====/) { pending = sprintf("\n### %s\n\n", heading(t)); last_end = -10; return }
    if (t ~ /^-- .* --$/) { pending = pending sprintf("\n#### %s\n\n", heading(t)); last_end = -10; return }
    last = t; last_end = NR
}
function emit_proto() {
    in_proto = 0
    p = flush_text(proto); sub(/;.*/, "", p); gsub(/ WINAPI /, " ", p); gsub(/\( /, "(", p)
    printf "%s- `%s`", pending, p
    pending = ""
    if (last_end == proto_start - 1) printf "  \n  %s", last
    printf "\n"
    last_end = -10
}
END {
    if (nrec > 0) {
        printf "\n### Records\n\n"
        for (i = 1; i <= nrec; i++) {
            name = records[i]
            printf "- `%s`", name
            if (record_size[name] != "") printf " (%s bytes)", record_size[name]
            if (record_text[name] != "") printf ": %s", record_text[name]
            printf "\n"
        }
    }
}
