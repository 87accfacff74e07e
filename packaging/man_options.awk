# Prints the man page's option list (roff) from the README's "Command line"
# section: each "### For ..." heading becomes a subsection, each table row a
# tagged paragraph. Fails when the section or a group has no rows, so a
# reshaped README cannot give a silently empty man page.

# The text of a table cell in roff: `code` in bold with its hyphens as minus
# signs, backslashes escaped.
function roff(text,    out, i, c, code) {
    out = ""
    code = 0
    for (i = 1; i <= length(text); i++) {
        c = substr(text, i, 1)
        if (c == "`") {
            out = out (code ? "\\fR" : "\\fB")
            code = !code
        } else if (c == "\\") {
            out = out "\\e"
        } else if (c == "-" && code) {
            out = out "\\-"
        } else {
            out = out c
        }
    }
    if (code) out = out "\\fR"
    return out
}

# A flag cell such as "`--frames N`" or "`-h`, `--help`": the flag in bold, its
# argument in italics.
function flag(text,    n, parts, i, words, m, j, out, piece) {
    gsub(/`/, "", text)
    n = split(text, parts, /, /)
    out = ""
    for (i = 1; i <= n; i++) {
        m = split(parts[i], words, / /)
        piece = "\\fB" words[1] "\\fR"
        for (j = 2; j <= m; j++) piece = piece " \\fI" words[j] "\\fR"
        gsub(/-/, "\\-", piece)
        out = out (i > 1 ? ", " : "") piece
    }
    return out
}

function close_group() {
    if (group != "" && rows == 0) {
        print "README: the group \"" group "\" of the command line has no table rows" > "/dev/stderr"
        failed = 1
    }
}

/^## / {
    close_group()
    inside = ($0 == "## Command line")
    if (inside) seen = 1
    group = ""
    next
}
inside && /^### / {
    close_group()
    group = substr($0, 5)
    rows = 0
    print ".SS \"" group "\""
    next
}
inside && group != "" && /^\| `/ {
    # "| `flag` | meaning |"
    line = substr($0, 3, length($0) - 4)
    split_at = index(line, " | ")
    if (split_at == 0) {
        print "README: a command-line row without two cells: " $0 > "/dev/stderr"
        failed = 1
        next
    }
    print ".TP"
    print flag(substr(line, 1, split_at - 1))
    text = roff(substr(line, split_at + 3))
    if (text ~ /^[.']/) text = "\\&" text
    print text
    rows++
    total++
}
END {
    close_group()
    if (!seen || total == 0) {
        print "README: no \"## Command line\" section with \"### For ...\" tables" > "/dev/stderr"
        failed = 1
    }
    exit failed
}
